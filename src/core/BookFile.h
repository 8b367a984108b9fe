#pragma once

// The book file format: a 236-byte header, a table of page offsets and the text. Reading and
// writing work on bytes in memory; ReadBook only wraps the reading of a path.

#include "core/BookHeader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foliant {

inline constexpr std::size_t kHeaderSize = 236;
inline constexpr std::size_t kPriceOffset = 224;
inline constexpr std::size_t kUnknown1Offset = 228;
inline constexpr std::size_t kPageCountOffset = 234;
inline constexpr char kPageEndByte = char(246);
inline constexpr std::int32_t kMaxPages = 32767;

struct ParsedBook {
    BookHeader Header;
    std::int16_t PageCount = 0;
    std::vector<std::int32_t> PageOffsets; // as the file holds them
    std::string_view Text;                 // the text bytes, still in codes; a view into the file
};

// Takes a book file apart. The text is every byte after the page table; a first page offset
// past the end of the file, or a file too short for its header or table, fails.
bool ParseBook(std::string_view file, ParsedBook& book, std::string& error);

// Reads and parses the book at path; storage keeps the bytes that book.Text points into.
bool ReadBook(const std::string& path, std::string& storage, ParsedBook& book, std::string& error);

// The header and page table for a text in codes that ends with an end of page; pageCount
// receives the number of pages. Fails when the pages or the size cannot be stored.
bool BuildBookPrefix(const BookHeader& header, std::string_view codes, std::string& prefix,
                     std::int16_t& pageCount, std::string& error);

} // namespace foliant
