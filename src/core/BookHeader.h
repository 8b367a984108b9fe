#pragma once

// The header values of a book, with the widths they have in the file.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace foliant {

// A text field of exactly N single-byte characters: assigning keeps the first N characters and
// fills the rest with spaces. Bytes read from a file stay exactly as they were.
template <std::size_t N> class FixedText {
public:
    FixedText() { chars_.fill(' '); }
    explicit FixedText(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        chars_.fill(' ');
        std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
    }
    std::string_view View() const { return {chars_.data(), N}; }
    std::string Str() const { return std::string(View()); }
    static constexpr std::size_t Size() { return N; }

    friend bool operator==(const FixedText&, const FixedText&) = default;

private:
    std::array<char, N> chars_;
};

inline constexpr std::size_t kTitleLength = 64;
inline constexpr std::size_t kAuthorLength = 160;

struct BookHeader {
    FixedText<kTitleLength> Title;
    FixedText<kAuthorLength> Author;
    std::int32_t Price = 0;
    std::int16_t Unknown1 = 0;
    std::int16_t Unknown2 = 0;
    std::int16_t Unknown3 = 0;

    friend bool operator==(const BookHeader&, const BookHeader&) = default;
};

// The header of a new book.
BookHeader DefaultBookHeader();

} // namespace foliant
