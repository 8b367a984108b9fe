#include "settings/RecentFiles.h"

#include <algorithm>

namespace foliant {

std::string RecentCaption(int n, const std::string& path) {
    std::string caption = "&";
    caption += char('0' + n);
    caption += ' ';
    // Doubled on purpose: a single "&" in a path would turn the next character into a second
    // access key and vanish from the menu; "&&" shows as the "&" the path really holds.
    for (const char c : path) {
        if (c == '&') {
            caption += '&';
        }
        caption += c;
    }
    return caption;
}

void AddRecentFile(FoliantCode& doc, RecentMenu& menu, const std::string& path) {
    auto& files = doc.RecentFiles;
    // Entries are not made unique: the same book loaded twice stands in the list twice.
    std::move_backward(files.begin(), files.end() - 1, files.end());
    files[0] = path;
    if (doc.RecentCount < std::int16_t(kRecentMax)) {
        ++doc.RecentCount;
    }
    for (int n = 1; n <= int(kRecentMax); ++n) {
        if (doc.RecentCount >= n) {
            menu.ShowRecentItem(n, RecentCaption(n, files[std::size_t(n - 1)]));
        } else {
            menu.HideRecentItem(n);
        }
    }
}

} // namespace foliant
