/*
 * Holds the standard entries and the table operations built on them. AddStandardCodes copies
 * kStandard into a table, and IsStandard compares a table against it entry by entry. ReplaceAll is
 * the whole-text replacement that the entry-by-entry translation applies once per entry.
 */
#include "core/CodeTable.h"

namespace foliant {
namespace {

using namespace std::string_view_literals;

struct StandardEntry {
    std::string_view tag;
    std::string_view code;
};

// The order here is the order the entries are applied in and the order IsStandard demands. The sv
// literals keep embedded zero bytes, so "\0"sv is one byte long rather than empty.
constexpr StandardEntry kStandard[] = {
    {kEndPageMark, "\xF6"sv},      {"\r\n"sv, "\0"sv},           {kNormalFontTag, "\xF9\x04"sv},
    {kFancyFontTag, "\xF9\x02"sv}, {"<01>"sv, "\x01"sv},         {kCenterMark, "\xFD"sv},
    {"<FB08>"sv, "\xFB\x08\0"sv},  {"<FB10>"sv, "\xFB\x0A\0"sv},
};

} // namespace

void CodeTable::AddCode(std::string_view tag, std::string_view code) {
    if (entries_.size() >= kMaxEntries) {
        return;
    }
    // CodeEntry stores Code before Tag, the reverse of the parameter order.
    entries_.push_back({std::string(code), std::string(tag)});
}

bool CodeTable::IsStandard() const {
    if (entries_.size() != std::size(kStandard)) {
        return false;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Tag != kStandard[i].tag || entries_[i].Code != kStandard[i].code) {
            return false;
        }
    }
    return true;
}

void AddStandardCodes(CodeTable& table) {
    for (const auto& entry : kStandard) {
        table.AddCode(entry.tag, entry.code);
    }
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    // Each search resumes after the last replacement, so matches never overlap and replaced text
    // is never searched: ReplaceAll("aaa", "aa", "b") gives "ba".
    for (auto found = text.find(find); found != std::string_view::npos;
         found = text.find(find, start)) {
        result.append(text.substr(start, found - start));
        result.append(replacement);
        start = found + find.size();
    }
    result.append(text.substr(start));
    return result;
}

} // namespace foliant
