#pragma once

#include <cstddef>
#include <string>

namespace foliant {

// Reserves capacity in a string about to be filled with a large text. Fresh memory is costly to
// touch page by page, so a large buffer asks the system for huge pages before its first write.
void ReserveLarge(std::string& buffer, std::size_t capacity);

// The same advice for any large buffer not yet written.
void AdviseLarge(void* buffer, std::size_t bytes);

} // namespace foliant
