#pragma once

// The list of the last four books loaded, and the four File menu items that offer them.

#include "core/FoliantCode.h"

#include <string>

namespace foliant {

// The four recent-file menu items of the main window, as this module sees them.
class RecentMenu {
public:
    virtual ~RecentMenu() = default;
    // Item n (1 to 4): show it with this caption.
    virtual void ShowRecentItem(int n, const std::string& caption) = 0;
    // Item n: hide it; its caption stays as it was.
    virtual void HideRecentItem(int n) = 0;
};

// Puts path in front of doc.RecentFiles (no search for an equal entry), counts up to 4, and
// refreshes the four items: item N visible with caption "&N " + entry N-1 when RecentCount >= N,
// else hidden.
void AddRecentFile(FoliantCode& doc, RecentMenu& menu, const std::string& path);

// The caption text for item n: "&" + digit + " " + the path, with every "&" in the path doubled.
std::string RecentCaption(int n, const std::string& path);

} // namespace foliant
