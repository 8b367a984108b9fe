#pragma once

// The pairs of file code and display tag, applied in the order they were added in both
// directions, and the replacement that both directions use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foliant {

struct CodeEntry {
    std::string Code; // the file side, 1 to 3 bytes
    std::string Tag;  // the display side
};

class CodeTable {
public:
    static constexpr std::size_t kMaxEntries = 25;

    // Appends an entry; a full table stays unchanged.
    void AddCode(std::string_view tag, std::string_view code);
    void Clear() { entries_.clear(); }
    std::int16_t Count() const { return std::int16_t(entries_.size()); }
    const std::vector<CodeEntry>& Entries() const { return entries_; }

    // True when the table holds exactly the eight standard entries in their order, so that the
    // single-pass translation gives the same result as the entry-by-entry one.
    bool IsStandard() const;

private:
    std::vector<CodeEntry> entries_;
};

// Every occurrence of find in text replaced by replacement, left to right, without overlap;
// characters brought in by a replacement are never matched again. find must not be empty (an
// empty find returns the text unchanged).
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

inline constexpr std::string_view kEndPageMark = "~\r\n";
inline constexpr std::string_view kCenterMark = "|";
inline constexpr std::string_view kNormalFontTag = "<FONT NORMAL>";
inline constexpr std::string_view kFancyFontTag = "<FONT FANCY>";

// Fills the table with the eight standard entries, end of page first.
void AddStandardCodes(CodeTable& table);

} // namespace foliant
