#pragma once

// The book file chooser: the program's own modal dialog through which every load and save
// obtains a path. Beside each file name it shows the book title read from the file's header,
// and it checks the chosen name against what the calling command needs.

#include "chooser/DirectoryList.h"
#include "chooser/FileListing.h"
#include "core/FoliantCode.h"
#include "editor/Ui.h"

#include <QDialog>
#include <QListWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace foliant {

class FileForm : public QDialog {
    Q_OBJECT
public:
    FileForm(FoliantCode& doc, Ui& ui, QWidget* parent = nullptr);

    // One use of the chooser: true with path replaced by the accepted full path; false when
    // cancelled, path unchanged.
    bool ShowFileDialog(const std::string& purpose, std::int32_t mode, std::string& path);
    // The use without its modal showing: the preparation before it and the result after it.
    void PrepareDialog(const std::string& purpose, std::int32_t mode, const std::string& path);
    bool FinishDialog(std::string& path) const;

    void FillFileList();
    bool AcceptFileName();

    void DirList_Change();
    void FilterList_Change();
    void FileList_Click();
    void FileList_DblClick();
    void FileOk_Click();
    void FileCancel_Click();

    // The directory selector's path, without a trailing separator except at the root.
    std::string DirPath() const;
    // Runs DirList_Change when the folder changes.
    void SetDirPath(const std::string& path);

    // Escape and the window's close box cancel.
    void reject() override;

    QLabel* Label1 = nullptr;
    QLineEdit* FileName = nullptr;
    QLabel* Full_Filename = nullptr;
    QPushButton* FileOk = nullptr;
    QPushButton* FileCancel = nullptr;
    QLabel* TitleLabel = nullptr;
    QListWidget* FileList = nullptr;
    DirectoryList* DirList = nullptr;
    QComboBox* FilterList = nullptr;
    QComboBox* DriveList = nullptr; // no drives on this platform: hidden

private:
    // A name the name box shows for bytes that its text would not give back: a listed file's
    // real name, or the starting path's name.
    struct KnownName {
        QString shown;
        std::string bytes;
    };

    void SetNameText(const QString& text);
    int SelectedRow() const;

    FoliantCode& doc_;
    Ui& ui_;
    std::vector<FileEntry> entries_;
    std::optional<KnownName> known_;
    std::string fullFilename_;
};

} // namespace foliant
