#pragma once

// The commands that insert tags and exchange text with the clipboard.

#include "editor/TextBox.h"
#include "editor/Ui.h"

#include <string_view>

namespace foliant {

// The text after a paste may hold at most this many book characters.
inline constexpr std::size_t kPasteLimit = 64000;

inline constexpr std::string_view kNormalFontInsert = "<FONT NORMAL>\r\n";

// Inserts tag at the caret and leaves the caret before it, with nothing selected; a selection
// stays in the text, after the tag.
void InsertTag(TextBox& box, std::string_view tag);

void CopySelection(TextBox& box, Ui& ui);
void CutSelection(TextBox& box, Ui& ui);
void PasteClipboard(TextBox& box, Ui& ui);

} // namespace foliant
