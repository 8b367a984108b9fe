#pragma once

#include <QListWidget>
#include <string>

namespace foliant {

// A file or folder name as the chooser shows it: UTF-8, or Windows-1252 for bytes that are not.
QString ShownName(const std::string& name);

// The folder selector: the ancestors of the current folder from the root down, then its
// subfolders, indented like a tree. Activating an entry (double click or Enter) moves there.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // An absolute path without a trailing separator except at the root.
    const std::string& Path() const { return path_; }
    // Moves to folder (a relative one is taken from the program's current directory) and shows
    // its subfolders as they are now. A folder that is not there leaves the selector where it
    // is and gives false. PathChanged follows a move to another folder.
    bool SetPath(const std::string& folder);

signals:
    void PathChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Rebuild();
    void Open(const QModelIndex& index);

    std::string path_;
};

} // namespace foliant
