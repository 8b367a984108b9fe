#pragma once

// Find and Find Next: a case-sensitive search of the book text that selects each match and
// starts again at the top after a miss.

#include "core/FoliantCode.h"
#include "editor/TextBox.h"
#include "editor/Ui.h"

namespace foliant {

void FindText(FoliantCode& doc, TextBox& box, Ui& ui);
void FindNextText(FoliantCode& doc, TextBox& box, Ui& ui);
void FindNextMatch(FoliantCode& doc, TextBox& box, Ui& ui);

} // namespace foliant
