/*
 * Prepares the document and the window at start-up, resetting the document's state before the
 * settings are read, and shows the window last.
 */
#include "core/Startup.h"

namespace foliant {

void Main(FoliantCode& doc, StartupWindow& window) {
    doc.ResizeBusy = false;
    doc.Modified = false;
    doc.CodeTable.Clear();
    doc.RecentCount = 0;
    AddStandardCodes(doc.CodeTable);
    window.ReadSettings(kSettingsFileName);
    doc.ResetBook();
    doc.FindText.clear();
    window.UpdateCaption();
    window.ShowWindow();
}

} // namespace foliant
