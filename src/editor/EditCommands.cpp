#include "editor/EditCommands.h"

namespace foliant {

void InsertTag(TextBox& box, std::string_view tag) {
    // The same text and caret as rebuilding the whole text around the tag, without copying a
    // large book for every tag.
    const std::size_t start = box.SelStart();
    box.SetSelStart(start);
    box.SetSelText(tag);
    box.SetSelStart(start);
}

void CopySelection(TextBox& box, Ui& ui) {
    if (box.SelLength() == 0) {
        return;
    }
    ui.SetClipboardText(box.SelText());
}

void CutSelection(TextBox& box, Ui& ui) {
    if (box.SelLength() == 0) {
        return;
    }
    ui.SetClipboardText(box.SelText());
    box.SetSelText({});
}

void PasteClipboard(TextBox& box, Ui& ui) {
    const std::string pasted = ui.ClipboardText();
    if (pasted.empty()) {
        return;
    }
    if (box.Length() + pasted.size() - box.SelLength() > kPasteLimit) {
        ui.MessageBox("Error: Resulting string length is greater than 64kb, Aborting!", Buttons::Ok,
                      Icon::Error, "Critical Error");
        return;
    }
    if (box.SelLength() != 0) {
        box.SetSelText({});
    }
    InsertTag(box, pasted);
}

} // namespace foliant
