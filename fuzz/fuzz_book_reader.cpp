// The book reader on arbitrary bytes: it must never read past the data, and what it reads must
// write back to the same header and text.
#include "core/BookFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    foliant::ParsedBook book;
    std::string error;
    if (!foliant::ParseBook(file, book, error)) {
        if (error.empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    if (book.Text.data() < file.data() || book.Text.end() > file.end()) {
        std::abort();
    }
    std::string codes(book.Text);
    if (codes.empty() || codes.back() != foliant::kPageEndByte) {
        codes.push_back(foliant::kPageEndByte);
    }
    std::string prefix;
    std::int16_t pages = 0;
    if (foliant::BuildBookPrefix(book.Header, codes, prefix, pages, error)) {
        foliant::ParsedBook again;
        const std::string written = prefix + codes;
        if (!foliant::ParseBook(written, again, error) || !(again.Header == book.Header) ||
            again.Text != codes || again.PageCount != pages) {
            std::abort();
        }
    }
    return 0;
}
