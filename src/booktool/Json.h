#pragma once

#include <string>
#include <string_view>

namespace foliant {

// A JSON string literal, quotes included, for text that is already UTF-8.
std::string JsonString(std::string_view utf8);

// Bytes that should be UTF-8 (a path) as UTF-8: each malformed byte becomes U+FFFD.
std::string LossyUtf8(std::string_view bytes);

} // namespace foliant
