/*
 * Keeps the folder selector's path and its list in step. SetPath normalises and checks a folder.
 * Rebuild lists its ancestors and subfolders, storing each item's full path as bytes in
 * Qt::UserRole. Activating an item, or pressing Enter on it, sends that path through Open back to
 * SetPath. PathChanged is emitted only when the folder actually changes.
 */
#include "chooser/DirectoryList.h"

#include "chooser/FileListing.h"
#include "util/PathOps.h"

#include <QKeyEvent>
#include <algorithm>
#include <filesystem>

namespace foliant {
namespace {

namespace fs = std::filesystem;

constexpr int kIndent = 2; // spaces per folder level

// The folder as the selector keeps it: absolute, without "." or "..", without a trailing
// separator except at the root; empty when it cannot be made absolute.
std::string NormalFolder(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(folder), ec);
    if (ec) {
        return {};
    }
    std::string normal = absolute.lexically_normal().string();
    // lexically_normal keeps a trailing separator, as in '/usr/lib/'. The loop strips it, while
    // size > 1 keeps the root '/'.
    while (normal.size() > 1 && normal.back() == kPathSeparator) {
        normal.pop_back();
    }
    return normal;
}

// Only ASCII letters are folded; other bytes compare by their unsigned value.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
        });
}

} // namespace

QString ShownName(const std::string& name) {
    const std::string utf8 = DisplayName(name);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Starts in the program's current directory, or at the root when that cannot be read or used.
DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    std::error_code ec;
    const fs::path start = fs::current_path(ec);
    if (ec || !SetPath(start.string())) {
        SetPath("/");
    }
    connect(this, &QAbstractItemView::activated, this, &DirectoryList::Open);
}

// Rebuilds even when the folder is the same, so calling it again refreshes the subfolders without
// emitting PathChanged.
bool DirectoryList::SetPath(const std::string& folder) {
    const std::string normal = NormalFolder(folder);
    std::error_code ec;
    if (normal.empty() || !fs::is_directory(normal, ec)) {
        return false;
    }
    const bool changed = normal != path_;
    path_ = normal;
    Rebuild();
    if (changed) {
        emit PathChanged();
    }
    return true;
}

// For '/a/b' the list holds '/' at level 0, 'a' at 1 and 'b' at 2, each level indented two more
// spaces. Then come b's subfolders at level 3. The current item is the folder itself.
void DirectoryList::Rebuild() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QString& text, const std::string& full, int level,
                            const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(level * kIndent, ' ') + text, this);
        // Stored as raw bytes, so a name that is not UTF-8 comes back unchanged in Open.
        item->setData(Qt::UserRole, QByteArray(full.data(), qsizetype(full.size())));
        return item;
    };

    QListWidgetItem* current = add("/", "/", 0, open);
    std::string reached;
    int level = 0;
    // start 1 skips the root's separator; each part extends reached by one level.
    for (std::size_t start = 1; start < path_.size();) {
        std::size_t end = path_.find(kPathSeparator, start);
        if (end == std::string::npos) {
            end = path_.size();
        }
        const std::string part = path_.substr(start, end - start);
        reached += kPathSeparator + part;
        current = add(ShownName(part), reached, ++level, open);
        start = end + 1;
    }

    std::vector<std::string> names;
    std::error_code ec;
    // The scan stops at the first error and keeps the folders found so far. Names starting with
    // '.' are left out.
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code kind;
        if (!name.empty() && name[0] != '.' && it->is_directory(kind)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    // At the root the separator is already there, which avoids '//name'.
    const std::string prefix = path_ == "/" ? path_ : path_ + kPathSeparator;
    for (const std::string& name : names) {
        add(ShownName(name), prefix + name, level + 1, closed);
    }
    setCurrentItem(current);
}

void DirectoryList::Open(const QModelIndex& index) {
    const QByteArray target = index.data(Qt::UserRole).toByteArray();
    if (!target.isEmpty()) {
        SetPath(target.toStdString());
    }
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    // Enter opens the folder here; passed on, it would also press the dialog's Ok.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        Open(currentIndex());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace foliant
