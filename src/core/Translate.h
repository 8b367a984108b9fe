#pragma once

// Translation of a whole text between file codes and display tags through a code table.

#include "core/CodeTable.h"

#include <string>
#include <string_view>

namespace foliant {

// Codes to tags (loading) and tags to codes (saving). Both give exactly the result of applying
// the table entry by entry; the standard table takes a single pass.
std::string CodesToTags(const CodeTable& table, std::string_view text);
std::string TagsToCodes(const CodeTable& table, std::string_view text);

// Entry by entry, one whole-text replacement per entry.
std::string CodesToTagsByEntry(const CodeTable& table, std::string_view text);
std::string TagsToCodesByEntry(const CodeTable& table, std::string_view text);

// The single passes for the standard table.
std::string CodesToTagsStandard(std::string_view text);
std::string TagsToCodesStandard(std::string_view text);

} // namespace foliant
