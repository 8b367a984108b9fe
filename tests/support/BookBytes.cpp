/*
 * Builds raw book-file bytes for tests. Put writes a value little-endian into a string that is
 * already long enough. The first MakeBookFile places title, author, price, three further fields
 * and the page count at fixed places in a zeroed header, then adds one 4-byte offset per table
 * entry, then the text. The second overload counts end-of-page bytes and works out each page's
 * start from the header size and the table length.
 */
#include "support/BookBytes.h"

#include "core/BookFile.h"

namespace foliant::test {
namespace {

// Writes the low `bytes` bytes, least significant first, so 0x0102 with bytes = 2 gives 02 01;
// indexing never grows the string.
void Put(std::string& out, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[offset + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) {
        // Each int is cut to one char, so 255 and -1 give the same byte.
        out.push_back(char(v));
    }
    return out;
}

std::string MakeBookFile(const BookHeader& header, std::int16_t pageCount,
                         const std::vector<std::int32_t>& offsets, const std::string& text) {
    std::string out(kHeaderSize, '\0');
    // replace swaps 64 chars for the whole view, so the title view must be exactly 64 bytes and
    // the author view 160, or every later field moves.
    out.replace(0, 64, header.Title.View());
    out.replace(64, 160, header.Author.View());
    Put(out, 224, std::uint32_t(header.Price), 4);
    Put(out, 228, std::uint16_t(header.Unknown1), 2);
    Put(out, 230, std::uint16_t(header.Unknown2), 2);
    Put(out, 232, std::uint16_t(header.Unknown3), 2);
    Put(out, 234, std::uint16_t(pageCount), 2);
    for (const auto offset : offsets) {
        // Four zero bytes are added and then filled, so the table grows one entry at a time after
        // the header.
        out.append(4, '\0');
        Put(out, out.size() - 4, std::uint32_t(offset), 4);
    }
    return out + text;
}

std::string MakeBookFile(const BookHeader& header, const std::string& text) {
    std::vector<std::int32_t> offsets;
    std::size_t pages = 0;
    for (const char c : text) {
        pages += c == kPageEndByte ? 1 : 0;
    }
    // Text starts after the header and one 4-byte entry per page, so two pages put it at
    // kHeaderSize + 8.
    const auto start = std::int32_t(kHeaderSize + 4 * pages);
    offsets.push_back(start);
    // The last byte is skipped because a page end there starts no page. For "ab<end>cd<end>" this
    // gives {start, start + 3}.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == kPageEndByte) {
            offsets.push_back(start + std::int32_t(i) + 1);
        }
    }
    // When the text does not end in a page end, one start too many was added, and cutting to the
    // page count drops it.
    offsets.resize(pages);
    return MakeBookFile(header, std::int16_t(pages), offsets, text);
}

} // namespace foliant::test
