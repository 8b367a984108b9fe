#pragma once

// For the cold-start benchmark's child programs: reports, on the first paint of the watched
// widget, the nanoseconds since the moment the parent put in FOLIANT_BENCH_T0
// (CLOCK_MONOTONIC), then leaves the event loop.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace foliant::bench {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const char* start = std::getenv("FOLIANT_BENCH_T0");
            const long long t0 = start != nullptr ? std::atoll(start) : 0;
            std::printf("shown_ns %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec - t0);
            std::fflush(stdout);
            // Not quit(): that closes the windows, and closing the editor writes its settings.
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

} // namespace foliant::bench
