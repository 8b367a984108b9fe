/*
 * Reserves string capacity and advises huge pages for a large unwritten buffer. On Linux with
 * MADV_HUGEPAGE this covers buffers of 4 MiB or more; elsewhere the advice does nothing.
 */
#include "util/LargeBuffer.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace foliant {

void ReserveLarge(std::string& buffer, std::size_t capacity) {
    buffer.reserve(capacity);
    AdviseLarge(buffer.data(), capacity);
}

void AdviseLarge(void* buffer, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (bytes >= 2 * kHugePage) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
        // Rounds the start up and the end down to 2 MiB boundaries, so only pages lying wholly
        // inside the buffer are advised.
        const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
        if (last > first) {
            // Only advice: where the system declines, the buffer works the same.
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
    }
#else
    (void)buffer;
    (void)bytes;
#endif
}

} // namespace foliant
