/*
 * Maps book bytes to the UTF-16 characters the editor shows, and back. Tables, built on first use,
 * holds a display character per byte and a reverse entry for every UTF-16 unit, either its byte or
 * -1. The display conversions turn CR LF into one line-break character. The import paths replace
 * anything without a byte with '?'.
 */
#include "util/DisplayTable.h"

#include "util/Cp1252.h"

#include <array>
#include <memory>

namespace foliant {
namespace {

// Stand-ins for the five byte values that Windows-1252 leaves undefined.
constexpr std::pair<unsigned char, char16_t> kUndefinedStandIns[] = {
    {0x81, 0x2422}, {0x8D, 0x2425}, {0x8F, 0x2426}, {0x90, 0x2327}, {0x9D, 0x237D}};

constexpr char16_t kDeleteStandIn = 0x2421;
constexpr char16_t kControlPictures = 0x2400;

struct Tables {
    std::array<char16_t, 256> display{};
    std::array<std::int16_t, 0x10000> byte{};

    Tables() {
        for (int b = 0; b < 256; ++b) {
            char16_t ch = char16_t(Cp1252ToUnicode(static_cast<unsigned char>(b)));
            if (b < 32 && b != '\t') {
                ch = char16_t(kControlPictures + b);
            } else if (b == 127) {
                ch = kDeleteStandIn;
            }
            display[std::size_t(b)] = ch;
        }
        for (const auto& [b, ch] : kUndefinedStandIns) {
            display[b] = ch;
        }
        // No two bytes share a display character, so BookByte(DisplayChar(b)) is b for every byte.
        // Units that are no display character stay -1, among them raw control characters other
        // than tab.
        byte.fill(-1);
        for (int b = 0; b < 256; ++b) {
            byte[display[std::size_t(b)]] = std::int16_t(b);
        }
    }
};

const Tables& GetTables() {
    // The reverse table has 65536 entries, so it lives on the heap; the local static is built
    // once, on the first call.
    static const auto tables = std::make_unique<Tables>();
    return *tables;
}

} // namespace

bool IsSurrogatePair(std::u16string_view text, std::size_t i) {
    return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

char16_t DisplayChar(unsigned char byte) {
    return GetTables().display[byte];
}

int BookByte(char16_t ch) {
    return GetTables().byte[ch];
}

bool IsStandIn(char16_t ch) {
    if ((ch >= kControlPictures && ch < kControlPictures + 32) || ch == kDeleteStandIn) {
        return true;
    }
    for (const auto& entry : kUndefinedStandIns) {
        if (entry.second == ch) {
            return true;
        }
    }
    return false;
}

std::size_t BookToDisplay(std::string_view bytes, char16_t lineBreak, char16_t* out) {
    const auto& display = GetTables().display;
    char16_t* const start = out;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Output never exceeds input, so a buffer of bytes.size() is enough; for example, "A\r\nB"
        // gives three characters.
        if (b == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
            *out++ = lineBreak;
            ++i;
        } else {
            *out++ = display[b];
        }
    }
    return std::size_t(out - start);
}

std::size_t DisplayToBook(std::u16string_view text, char16_t lineBreak, char* out) {
    const auto& byte = GetTables().byte;
    char* const start = out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t ch = text[i];
        // The byte table is checked first; a raw '\n' has no byte, since LF displays as its
        // picture, so with '\n' as lineBreak it falls through to the line-break test.
        const int b = byte[ch];
        if (b >= 0) {
            *out++ = char(b);
        } else if (ch == lineBreak || ch == kParagraphSeparator) {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            *out++ = '?';
            i += IsSurrogatePair(text, i) ? 1 : 0;
        }
    }
    return std::size_t(out - start);
}

void DisplayToBook(std::u16string_view text, char16_t lineBreak, std::string& out) {
    const std::size_t old = out.size();
    // Each character writes at most two bytes, so the string is grown to that bound and then
    // trimmed to what was written; existing contents stay in front.
    out.resize(old + 2 * text.size());
    out.resize(old + DisplayToBook(text, lineBreak, out.data() + old));
}

std::u16string TypedText(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (BookByte(text[i]) >= 0 || text[i] == u'\r' || text[i] == u'\n' ||
            text[i] == kParagraphSeparator) {
            out.push_back(text[i]);
        } else {
            out.push_back(u'?');
            i += IsSurrogatePair(text, i) ? 1 : 0;
        }
    }
    return out;
}

std::string ForeignToBook(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto& byte = GetTables().byte;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        // A surrogate pair is one character outside the set and becomes a single '?'.
        if (IsSurrogatePair(text, i)) {
            out.push_back('?');
            ++i;
        } else if (ch == u'\r' || ch == u'\n' || ch == kParagraphSeparator) {
            out += "\r\n";
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            const int b = byte[ch];
            out.push_back(b < 0 ? '?' : char(b));
        }
    }
    return out;
}

std::u16string BookToForeign(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    out.resize(BookToDisplay(bytes, u'\n', out.data()));
    return out;
}

std::string Utf8ToBookText(std::string_view utf8) {
    std::u32string chars;
    // Malformed UTF-8 gives one '?' per input byte; characters above U+FFFF become '?' before
    // conversion.
    if (!DecodeUtf8(utf8, chars)) {
        return std::string(utf8.size(), '?');
    }
    std::u16string text;
    text.reserve(chars.size());
    for (const char32_t ch : chars) {
        text.push_back(ch > 0xFFFF ? u'?' : char16_t(ch));
    }
    return ForeignToBook(text);
}

std::string BookTextToUtf8(std::string_view bytes) {
    std::string utf8;
    // The text goes through the display characters, so control bytes come out as their pictures
    // and CR LF as '\n'.
    for (const char16_t ch : BookToForeign(bytes)) {
        AppendUtf8(utf8, ch);
    }
    return utf8;
}

} // namespace foliant
