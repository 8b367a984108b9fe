#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace foliant::bench {

// Keeps a result alive, so that the compiler cannot drop the work that made it.
template <class T> void Keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

// Display text that looks like a real book: lines of words, centred headings, font switches and
// an end of page every 24 lines, about bytes long.
std::string RealisticDisplayText(std::size_t bytes);

// The best time of several runs of work, in seconds; runs at least three times and until about
// a quarter of a second has passed.
double BestSeconds(const std::function<void()>& work);

} // namespace foliant::bench
