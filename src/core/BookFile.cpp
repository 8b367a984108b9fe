/*
 * Reads and writes the book file layout in memory. ForEachHeaderField lists every header field
 * with its byte offset once. The FieldReader and FieldWriter visitors walk that same list in
 * opposite directions, so reading and writing stay in step. ParseBook checks that the bytes cover
 * the header and the page table, then takes the page offsets and a view of everything after the
 * table; ReadBook keeps those bytes in the caller's storage. BuildBookPrefix counts the page ends
 * of a coded text and writes the header, page count and offset table that go in front of it, all
 * numbers little-endian.
 */
#include "core/BookFile.h"

#include "util/SafeFile.h"

#include <cstring>
#include <limits>

namespace foliant {
namespace {

// Books are read whole into memory; past this size a file is refused rather than risk running
// the machine out of memory with its translated copies.
constexpr std::uint64_t kMaxBookFileBytes = std::uint64_t(1) << 30;

// The one description of the header's fields, used for both reading and writing.
template <class Header, class Visitor> void ForEachHeaderField(Header& header, Visitor&& visit) {
    // Title's 64 bytes end where Author starts. Author's 160 bytes end at 224 (kPriceOffset), and
    // Price's four bytes end at 228. The three two-byte numbers fill 228 to 234, leaving bytes 234
    // and 235 for the page count.
    visit(std::size_t(0), header.Title);
    visit(std::size_t(64), header.Author);
    visit(kPriceOffset, header.Price);
    visit(kUnknown1Offset, header.Unknown1);
    visit(std::size_t(230), header.Unknown2);
    visit(std::size_t(232), header.Unknown3);
}

template <class Int> Int ReadLittleEndian(std::string_view bytes, std::size_t offset) {
    using Unsigned = std::make_unsigned_t<Int>;
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i) {
        // Each byte goes through unsigned char first so that a byte above 127 is not
        // sign-extended, then is shifted into place lowest byte first: bytes 0x34 0x12 give
        // 0x1234.
        value |= Unsigned(Unsigned(static_cast<unsigned char>(bytes[offset + i])) << (8 * i));
    }
    return static_cast<Int>(value);
}

template <class Int> void WriteLittleEndian(char* out, Int value) {
    using Unsigned = std::make_unsigned_t<Int>;
    // The unsigned copy gives a negative number its two's-complement bytes, so an int16_t of -1
    // writes FF FF.
    const auto bits = static_cast<Unsigned>(value);
    for (std::size_t i = 0; i < sizeof(Int); ++i) {
        out[i] = char((bits >> (8 * i)) & 0xFF);
    }
}

struct FieldReader {
    std::string_view file;
    template <std::size_t N> void operator()(std::size_t offset, FixedText<N>& field) const {
        // The header length is checked before any field is read, so substr yields all N bytes and
        // FixedText keeps them exactly, without padding.
        field = FixedText<N>(file.substr(offset, N));
    }
    template <class Int> void operator()(std::size_t offset, Int& field) const {
        field = ReadLittleEndian<Int>(file, offset);
    }
};

struct FieldWriter {
    char* out;
    template <std::size_t N> void operator()(std::size_t offset, const FixedText<N>& field) const {
        std::memcpy(out + offset, field.View().data(), N);
    }
    template <class Int> void operator()(std::size_t offset, const Int& field) const {
        WriteLittleEndian(out + offset, field);
    }
};

} // namespace

bool ParseBook(std::string_view file, ParsedBook& book, std::string& error) {
    if (file.size() < kHeaderSize) {
        error = "the file is shorter than a book header (" + std::to_string(kHeaderSize) +
                " bytes); it has " + std::to_string(file.size());
        return false;
    }
    ParsedBook parsed;
    ForEachHeaderField(parsed.Header, FieldReader{file});
    parsed.PageCount = ReadLittleEndian<std::int16_t>(file, kPageCountOffset);

    // A negative page count is read as no pages: no offsets are taken and the text starts right
    // after the header. For 3 pages the table ends at 236 + 12 = 248.
    const std::size_t pages = parsed.PageCount > 0 ? std::size_t(parsed.PageCount) : 0;
    const std::size_t tableEnd = kHeaderSize + 4 * pages;
    if (tableEnd > file.size()) {
        error = "the page table needs 4 x " + std::to_string(pages) + " bytes at offset " +
                std::to_string(kHeaderSize) + "; the file has " + std::to_string(file.size());
        return false;
    }
    parsed.PageOffsets.reserve(pages);
    for (std::size_t k = 0; k < pages; ++k) {
        parsed.PageOffsets.push_back(ReadLittleEndian<std::int32_t>(file, kHeaderSize + 4 * k));
    }
    // Only the first offset is checked against the file size; the others are kept as read.
    const std::int64_t firstOffset = pages > 0 ? parsed.PageOffsets.front() : 0;
    if (firstOffset > std::int64_t(file.size())) {
        error = "the first page starts at offset " + std::to_string(firstOffset) +
                ", past the end of the file (" + std::to_string(file.size()) + " bytes)";
        return false;
    }
    // Whatever the first offset says, the text is everything after the table: nothing dropped,
    // nothing invented. Books this program writes have the text start exactly there.
    parsed.Text = file.substr(tableEnd);
    // The result is built in a local and moved out last, so a failed parse leaves the caller's
    // book as it was.
    book = std::move(parsed);
    return true;
}

bool ReadBook(const std::string& path, std::string& storage, ParsedBook& book, std::string& error) {
    // Parsing runs only after the read succeeded, and error holds the description from whichever
    // step failed. storage must outlive book, whose Text points into it.
    return ReadWholeFile(path, storage, error, kMaxBookFileBytes) &&
           ParseBook(storage, book, error);
}

bool BuildBookPrefix(const BookHeader& header, std::string_view codes, std::string& prefix,
                     std::int16_t& pageCount, std::string& error) {
    std::size_t pages = 0;
    for (const char* p = codes.data(); p != codes.data() + codes.size();) {
        const void* found =
            std::memchr(p, kPageEndByte, std::size_t(codes.data() + codes.size() - p));
        if (found == nullptr) {
            break;
        }
        ++pages;
        p = static_cast<const char*>(found) + 1;
    }
    // kMaxPages is the largest int16_t, so the count written at kPageCountOffset cannot wrap.
    if (pages > std::size_t(kMaxPages)) {
        error = "the book has " + std::to_string(pages) + " pages; a book file holds at most " +
                std::to_string(kMaxPages);
        return false;
    }
    const std::size_t tableEnd = kHeaderSize + 4 * pages;
    // Every page offset must fit an int32_t. Comparing against the maximum minus tableEnd keeps
    // the check itself from overflowing.
    if (codes.size() > std::size_t(std::numeric_limits<std::int32_t>::max()) - tableEnd) {
        error = "the book is too large for a book file (" + std::to_string(codes.size()) +
                " bytes of text)";
        return false;
    }
    // The prefix starts zero-filled at its full length, so the writers below only overwrite bytes
    // already there.
    prefix.assign(tableEnd, '\0');
    ForEachHeaderField(header, FieldWriter{prefix.data()});
    WriteLittleEndian(prefix.data() + kPageCountOffset, std::int16_t(pages));
    // Page k starts right after the (k-1)-th end of page; the first right after the table.
    std::size_t position = 0;
    for (std::size_t k = 0; k < pages; ++k) {
        WriteLittleEndian(prefix.data() + kHeaderSize + 4 * k, std::int32_t(tableEnd + position));
        // Needs codes to end with an end of page, so that each find hits one of the counted ends.
        // Example: two pages with ends at indexes 2 and 4 give tableEnd 244 and offsets 244 and
        // 247.
        position = codes.find(kPageEndByte, position) + 1;
    }
    // pageCount is set only on success, together with the finished prefix.
    pageCount = std::int16_t(pages);
    return true;
}

} // namespace foliant
