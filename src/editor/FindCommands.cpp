/*
 * Finds text in the book. FindText asks for the search string, prefilled with the last one, and
 * converts it between UTF-8 and book text. FindNextMatch searches from the shared 1-based
 * doc.FindPos, selects the match and moves FindPos past it. A miss reports the failure and resets
 * FindPos to 1, so the next search starts at the top.
 */
#include "editor/FindCommands.h"

#include "util/DisplayTable.h"

#include <exception>
#include <limits>

namespace foliant {
namespace {

void SearchAndSelect(FoliantCode& doc, TextBox& box, Ui& ui);

} // namespace

void FindText(FoliantCode& doc, TextBox& box, Ui& ui) {
    const std::string answer =
        ui.InputBox("Enter text to find", "Find Text", BookTextToUtf8(doc.FindText));
    if (answer.empty()) {
        return;
    }
    const std::size_t start = box.SelStart();
    // The search starts at the selection start itself: a caret at 5 gives FindPos 6, and
    // SearchAndSelect then searches from index 5. The value is clamped so that it fits the 32-bit
    // FindPos.
    doc.FindPos = start >= std::size_t(std::numeric_limits<std::int32_t>::max())
                      ? std::numeric_limits<std::int32_t>::max()
                      : std::int32_t(start + 1);
    doc.FindText = Utf8ToBookText(answer);
    FindNextMatch(doc, box, ui);
}

void FindNextText(FoliantCode& doc, TextBox& box, Ui& ui) {
    if (!doc.FindText.empty()) {
        FindNextMatch(doc, box, ui);
    } else {
        FindText(doc, box, ui);
    }
}

void FindNextMatch(FoliantCode& doc, TextBox& box, Ui& ui) {
    try {
        SearchAndSelect(doc, box, ui);
    } catch (const std::exception&) {
        // Running out of memory for the copy of a huge text is the one way the search can fail.
        ui.MessageBox("Error: Could not find text '" + BookTextToUtf8(doc.FindText) + "'!",
                      Buttons::Ok, Icon::None, "");
        doc.FindPos = 1;
    }
}

namespace {

void SearchAndSelect(FoliantCode& doc, TextBox& box, Ui& ui) {
    const std::string text = box.Text();
    const std::size_t from = std::size_t(doc.FindPos - 1);
    const std::size_t found =
        from > text.size() ? std::string::npos : text.find(doc.FindText, from);
    const std::size_t end = found + doc.FindText.size();
    if (found == std::string::npos ||
        end >= std::size_t(std::numeric_limits<std::int32_t>::max())) {
        ui.MessageBox("Could not find text '" + BookTextToUtf8(doc.FindText) + "'.", Buttons::Ok,
                      Icon::None, "");
        doc.FindPos = 1;
        return;
    }
    box.SetSelStart(found);
    box.SetSelLength(doc.FindText.size());
    // A match at index 10 of length 3 sets FindPos to 14, so the next search starts at index 13,
    // just after the match.
    doc.FindPos = std::int32_t(end + 1);
}

} // namespace

} // namespace foliant
