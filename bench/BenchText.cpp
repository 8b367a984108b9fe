/*
 * Builds a fixed, book-like display text for benchmarks and times a piece of work by its fastest
 * run. The text generator and the timer are independent; the benchmarks use one to make input and
 * the other to measure work on it.
 */
#include "BenchText.h"

#include <algorithm>
#include <random>

namespace foliant::bench {

std::string RealisticDisplayText(std::size_t bytes) {
    static const char* const kWords[] = {
        "the",   "of",    "and",   "a",      "to",       "in",      "Thornwater", "king",
        "river", "stone", "night", "gold",   "ancient",  "road",    "whispered",  "beneath",
        "tower", "was",   "his",   "bridge", "merchant", "lantern", "Vael",       "sea"};
    // Fixed seed: every call with the same size yields the same text, so separate runs and
    // programs measure the same input.
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::string text;
    // The loop can add one whole line past bytes, and a line, heading and end of page included,
    // stays well under 200 characters.
    text.reserve(bytes + 200);
    int line = 0;
    while (text.size() < bytes) {
        if (line % 24 == 0) {
            text += "|Chapter ";
            text += std::to_string(line / 24 + 1);
            text += "\r\n<FONT FANCY>";
        } else if (line % 24 == 1) {
            text += "<FONT NORMAL>\r\n";
        }
        for (int w = 0; w < 9; ++w) {
            text += kWords[word(rng)];
            text += w == 8 ? "." : " ";
        }
        ++line;
        // line is counted up first, so the end of page mark closes the 24th line of each group,
        // just before the next heading.
        text += line % 24 == 0 ? "~\r\n" : "\r\n";
    }
    // Drops the overshoot, possibly mid-word, so the size is exactly bytes.
    text.resize(bytes);
    return text;
}

double BestSeconds(const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    const auto start = Clock::now();
    // The quarter second counts from before the first run, so work that takes a second per run
    // runs exactly three times.
    for (int run = 0; run < 3 || Clock::now() - start < std::chrono::milliseconds(250); ++run) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

} // namespace foliant::bench
