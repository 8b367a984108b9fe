// Translation in both directions: the single pass must equal the entry-by-entry replacement,
// and one load and save must reach a fixed point (a second round writes the same bytes).
#include "core/Translate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const foliant::CodeTable table = [] {
        foliant::CodeTable t;
        foliant::AddStandardCodes(t);
        return t;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = foliant::CodesToTagsStandard(text);
    if (shown != foliant::CodesToTagsByEntry(table, text)) {
        std::abort();
    }
    const std::string codes = foliant::TagsToCodesStandard(text);
    if (codes != foliant::TagsToCodesByEntry(table, text)) {
        std::abort();
    }
    const std::string once = foliant::TagsToCodes(table, shown);
    if (foliant::TagsToCodes(table, foliant::CodesToTags(table, once)) != once) {
        std::abort();
    }
    return 0;
}
