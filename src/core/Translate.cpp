#include "core/Translate.h"

#include <array>
#include <cstring>

namespace foliant {
namespace {

using namespace std::string_view_literals;

constexpr char kPageEnd = char(246);
constexpr char kFontSwitch = char(249);

// Bytes that start a code of the standard table.
constexpr std::array<bool, 256> MakeMask(std::string_view starters) {
    std::array<bool, 256> mask{};
    for (const char c : starters) {
        mask[static_cast<unsigned char>(c)] = true;
    }
    return mask;
}
constexpr auto kCodeStart = MakeMask("\xF6\0\xF9\x01\xFD"sv);
constexpr auto kTagStart = MakeMask("~\r<|"sv);

// Length of the run of bytes from pos that start nothing in mask.
std::size_t PlainRun(std::string_view text, std::size_t pos, const std::array<bool, 256>& mask) {
    std::size_t end = pos;
    while (end < text.size() && !mask[static_cast<unsigned char>(text[end])]) {
        ++end;
    }
    return end - pos;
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
            {kNormalFontTag, "\xF9\x04"sv}, {kFancyFontTag, "\xF9\x02"sv}, {"<01>"sv, "\x01"sv},
            {"<FB08>"sv, "\xFB\x08\0"sv},   {"<FB10>"sv, "\xFB\x0A\0"sv}};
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
    // Size the result exactly first, so the one buffer is allocated once and written once.
    std::size_t size = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t run = PlainRun(text, pos, kCodeStart);
        size += run;
        pos += run;
        if (pos < text.size()) {
            const auto [tag, length] = TagAt(text, pos);
            size += tag.empty() ? length : tag.size();
            pos += length;
        }
    }
    std::string result;
    result.reserve(size);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t run = PlainRun(text, pos, kCodeStart);
        result.append(text.substr(pos, run));
        pos += run;
        if (pos < text.size()) {
            const auto [tag, length] = TagAt(text, pos);
            result.append(tag.empty() ? text.substr(pos, length) : tag);
            pos += length;
        }
    }
    return result;
}

std::string TagsToCodesStandard(std::string_view text) {
    // No tag is shorter than its code, so the text's size bounds the result; one more byte
    // leaves room for the final end of page that the writer may append.
    std::string result;
    result.reserve(text.size() + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t run = PlainRun(text, pos, kTagStart);
        result.append(text.substr(pos, run));
        pos += run;
        if (pos < text.size()) {
            const auto [code, length] = CodeAt(text, pos);
            result.append(code.empty() ? text.substr(pos, length) : code);
            pos += length;
        }
    }
    return result;
}

std::string CodesToTags(const CodeTable& table, std::string_view text) {
    return table.IsStandard() ? CodesToTagsStandard(text) : CodesToTagsByEntry(table, text);
}

std::string TagsToCodes(const CodeTable& table, std::string_view text) {
    return table.IsStandard() ? TagsToCodesStandard(text) : TagsToCodesByEntry(table, text);
}

} // namespace foliant
