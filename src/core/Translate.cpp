#include "core/Translate.h"

#include "util/LargeBuffer.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace foliant {
namespace {

using namespace std::string_view_literals;

constexpr char kPageEnd = char(246);
constexpr char kFontSwitch = char(249);

// Bytes that start a code, and characters that start a tag, of the standard table.
constexpr std::array<char, 5> kCodeStarters = {char(246), '\0', char(249), '\x01', char(253)};
constexpr std::array<char, 4> kTagStarters = {'~', '\r', '<', '|'};

// Copies text to out in blocks of 16 bytes until a block holds one of the starters, and
// returns how many bytes lie before that starter (or before the last, partial block). The copy
// may write up to 15 bytes past the returned count: the callers leave room for it, and the
// bytes past it are overwritten next.
template <std::size_t K>
std::size_t CopyPlainRun(const char* in, std::size_t length, char* out,
                         const std::array<char, K>& starters) {
    std::size_t done = 0;
#if defined(__SSE2__)
    __m128i wanted[K];
    for (std::size_t k = 0; k < K; ++k) {
        wanted[k] = _mm_set1_epi8(starters[k]);
    }
    while (length - done >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), block);
        __m128i hits = _mm_cmpeq_epi8(block, wanted[0]);
        for (std::size_t k = 1; k < K; ++k) {
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, wanted[k]));
        }
        if (const int mask = _mm_movemask_epi8(hits); mask != 0) {
            return done + std::size_t(__builtin_ctz(unsigned(mask)));
        }
        done += 16;
    }
#endif
    for (; done < length; ++done) {
        for (const char starter : starters) {
            if (in[done] == starter) {
                return done;
            }
        }
        out[done] = in[done];
    }
    return done;
}

// The tag for the code at pos and the code's length; an empty tag when no code starts there.
std::pair<std::string_view, std::size_t> TagAt(std::string_view text, std::size_t pos) {
    switch (text[pos]) {
    case kPageEnd:
        return {kEndPageMark, 1};
    case '\0':
        return {"\r\n"sv, 1};
    case '\x01':
        return {"<01>"sv, 1};
    case char(253):
        return {kCenterMark, 1};
    case kFontSwitch:
        if (pos + 1 < text.size() && text[pos + 1] == '\x04') {
            return {kNormalFontTag, 2};
        }
        if (pos + 1 < text.size() && text[pos + 1] == '\x02') {
            return {kFancyFontTag, 2};
        }
        break;
    default:
        break;
    }
    return {{}, 1};
}

// The code for the tag at pos and the tag's length; an empty code when no tag starts there.
std::pair<std::string_view, std::size_t> CodeAt(std::string_view text, std::size_t pos) {
    const std::string_view rest = text.substr(pos);
    switch (text[pos]) {
    case '~':
        if (rest.starts_with(kEndPageMark)) {
            return {"\xF6"sv, kEndPageMark.size()};
        }
        break;
    case '\r':
        if (rest.starts_with("\r\n"sv)) {
            return {"\0"sv, 2};
        }
        break;
    case '|':
        return {"\xFD"sv, 1};
    case '<': {
        static constexpr std::pair<std::string_view, std::string_view> kTags[] = {
            {kNormalFontTag, "\xF9\x04"sv},
            {kFancyFontTag, "\xF9\x02"sv},
            {"<01>"sv, "\x01"sv},
            {"<FB08>"sv, "\xFB\x08\0"sv},
            {"<FB10>"sv, "\xFB\x0A\0"sv}};
        for (const auto& [tag, code] : kTags) {
            if (rest.starts_with(tag)) {
                return {code, tag.size()};
            }
        }
        break;
    }
    default:
        break;
    }
    return {{}, 1};
}

} // namespace

std::string CodesToTagsByEntry(const CodeTable& table, std::string_view text) {
    std::string result(text);
    for (const auto& entry : table.Entries()) {
        result = ReplaceAll(result, entry.Code, entry.Tag);
    }
    return result;
}

std::string TagsToCodesByEntry(const CodeTable& table, std::string_view text) {
    std::string result(text);
    for (const auto& entry : table.Entries()) {
        result = ReplaceAll(result, entry.Tag, entry.Code);
    }
    return result;
}

std::string CodesToTagsStandard(std::string_view text) {
    // Tags are longer than their codes, but real books grow by a few percent: one buffer with
    // room for that is written once and cut to length, and grows only for unusual texts.
    constexpr std::size_t kRoom = 16 + 13; // the block copy's overrun and the longest tag
    std::string result;
    ReserveLarge(result, text.size() + text.size() / 16 + kRoom);
    result.resize(result.capacity());
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t rest = text.size() - pos;
        if (result.size() - written < rest + kRoom) {
            result.resize(written + rest + rest / 4 + kRoom);
        }
        char* out = result.data() + written;
        const std::size_t run = CopyPlainRun(text.data() + pos, rest, out, kCodeStarters);
        out += run;
        pos += run;
        if (pos < text.size()) {
            // The line break, by far the most common code, takes the short way.
            if (text[pos] == '\0') {
                *out++ = '\r';
                *out++ = '\n';
                ++pos;
                written = std::size_t(out - result.data());
                continue;
            }
            const auto [tag, length] = TagAt(text, pos);
            if (tag.empty()) {
                *out++ = text[pos];
            } else {
                out = std::copy(tag.begin(), tag.end(), out);
            }
            pos += length;
        }
        written = std::size_t(out - result.data());
    }
    result.resize(written);
    return result;
}

std::string TagsToCodesStandard(std::string_view text) {
    // No tag is shorter than its code, so the text's size bounds the result; the block copy
    // never runs past it, since the result's end never overtakes the text's. One more byte
    // leaves room for the final end of page that the writer may append.
    std::string result;
    ReserveLarge(result, text.size() + 1);
    result.resize(text.size());
    char* out = result.data();
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t run =
            CopyPlainRun(text.data() + pos, text.size() - pos, out, kTagStarters);
        out += run;
        pos += run;
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
                *out++ = '\0';
                pos += 2;
                continue;
            }
            const auto [code, length] = CodeAt(text, pos);
            if (code.empty()) {
                *out++ = text[pos];
            } else {
                out = std::copy(code.begin(), code.end(), out);
            }
            pos += length;
        }
    }
    result.resize(std::size_t(out - result.data()));
    return result;
}

std::string CodesToTags(const CodeTable& table, std::string_view text) {
    return table.IsStandard() ? CodesToTagsStandard(text) : CodesToTagsByEntry(table, text);
}

std::string TagsToCodes(const CodeTable& table, std::string_view text) {
    return table.IsStandard() ? TagsToCodesStandard(text) : TagsToCodesByEntry(table, text);
}

} // namespace foliant
