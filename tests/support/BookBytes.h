#pragma once

#include "core/BookHeader.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace foliant::test {

// A string of the given byte values.
std::string Bytes(std::initializer_list<int> values);

// A book file's bytes: header, PageCount and table as given, then the text bytes.
std::string MakeBookFile(const BookHeader& header, std::int16_t pageCount,
                         const std::vector<std::int32_t>& offsets, const std::string& text);

// A well-formed book file for text bytes that end with an end of page.
std::string MakeBookFile(const BookHeader& header, const std::string& text);

} // namespace foliant::test
