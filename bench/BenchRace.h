#pragma once

// Timing pieces of work against each other in one run of a benchmark.

#include "BenchText.h"

#include <QApplication>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace foliant::bench {

using Clock = std::chrono::steady_clock;

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One way of doing a piece of work: an untimed prepare, then the timed work.
struct Contender {
    std::function<void()> prepare;
    std::function<void()> work;
    double best = 1e30;
    double cpu = 1e30; // the least processor time of a run: a busy machine inflates it less
    // Page faults of the best run: fresh memory is costly to touch, and on some machines
    // (virtual ones especially) touching it outweighs the work itself.
    long faults = 0;
};

// Runs the contenders in turn, round after round, so that a busy moment of the machine falls
// on all of them alike; keeps each one's best run.
inline void Race(int rounds, const std::vector<Contender*>& contenders) {
    for (int round = 0; round < rounds; ++round) {
        for (Contender* contender : contenders) {
            if (contender->prepare) {
                contender->prepare();
            }
            QApplication::processEvents();
            const long faults = MinorFaults();
            const double cpu = CpuSeconds();
            const auto start = Clock::now();
            contender->work();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            contender->cpu = std::min(contender->cpu, CpuSeconds() - cpu);
            if (seconds < contender->best) {
                contender->best = seconds;
                contender->faults = MinorFaults() - faults;
            }
        }
    }
}

} // namespace foliant::bench
