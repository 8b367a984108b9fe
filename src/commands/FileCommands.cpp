/*
 * Each command that would replace the open book first passes AskSaveChanges, then gets a path from
 * the chooser through ui_ and asks doc_ to load or save. A failure is reported in a warning box
 * built from doc_.ErrorDescription. After a successful load or Save As, BecomeCurrent records the
 * path, refreshes the caption and clears Modified.
 */
#include "commands/FileCommands.h"

#include "core/BookMessages.h"

namespace foliant {
namespace {

constexpr const char* kFileError = "File Error";
constexpr const char* kLoadPurpose = "Load Book";
constexpr const char* kSavePurpose = "Save Book";

} // namespace

void FileCommands::ReportSaveError(const std::string& path, const char* title) {
    ui_.MessageBox(SaveErrorMessage(path, doc_.ErrorDescription), Buttons::Ok, Icon::Warning,
                   title);
}

void FileCommands::ReportLoadError(const std::string& path) {
    ui_.MessageBox(LoadErrorMessage(path, doc_.ErrorDescription), Buttons::Ok, Icon::Warning,
                   kFileError);
}

void FileCommands::BecomeCurrent(const std::string& path) {
    doc_.CurrentFile = path;
    window_.UpdateCaption();
    doc_.Modified = false;
}

// Gives true at once for an unmodified book. No goes on without saving, while Cancel or any other
// answer, a cancelled chooser and a failed save all abandon the command.
bool FileCommands::AskSaveChanges() {
    if (!doc_.Modified) {
        return true;
    }
    switch (ui_.MessageBox("Current book has been modified, Save [Y/N]?", Buttons::YesNoCancel,
                           Icon::Question, "Save Changes")) {
    case Answer::No:
        return true;
    case Answer::Yes:
        break;
    default:
        return false;
    }
    // Yes always goes through the chooser, and the save changes nothing else of the document.
    std::string path = doc_.CurrentFile;
    if (!ui_.ShowFileDialog(kSavePurpose, kConfirmOverwrite, path)) {
        return false;
    }
    if (!doc_.SaveBookFile(path)) {
        ReportSaveError(path, kFileError);
        return false;
    }
    return true;
}

void FileCommands::New_Menu_Click() {
    if (!AskSaveChanges()) {
        return;
    }
    doc_.ResetBook();
    window_.UpdateCaption();
    doc_.Modified = false;
}

void FileCommands::Load_Menu_Click() {
    if (!AskSaveChanges()) {
        return;
    }
    std::string path = doc_.CurrentFile;
    if (!ui_.ShowFileDialog(kLoadPurpose, kMustExist, path)) {
        return;
    }
    if (!doc_.LoadBookFile(path)) {
        ReportLoadError(path);
        return;
    }
    BecomeCurrent(path);
    // Only Load adds to the recent list; a book opened from that list is not added again.
    AddRecentFile(doc_, menu_, path);
}

// n counts from 1, so an n of 1 opens RecentFiles[0]; 0, a negative n, or one above RecentCount
// does nothing.
void FileCommands::OldFile_Menu_Click(int n) {
    if (n >= 1 && doc_.RecentCount >= n) {
        // A copy: the list may change while the book opens.
        const std::string path = doc_.RecentFiles[std::size_t(n - 1)];
        OpenRecentFile(path);
    }
}

void FileCommands::OpenRecentFile(const std::string& path) {
    if (!AskSaveChanges()) {
        return;
    }
    if (!doc_.LoadBookFile(path)) {
        ReportLoadError(path);
        return;
    }
    BecomeCurrent(path);
}

// With no current file there is no path to write, so Save becomes Save As; a successful save keeps
// the path and caption and only clears Modified.
void FileCommands::Save_Menu_Click() {
    if (doc_.CurrentFile.empty()) {
        SaveAs_Menu_Click();
        return;
    }
    if (!doc_.SaveBookFile(doc_.CurrentFile)) {
        ReportSaveError(doc_.CurrentFile, "File Error!");
        return;
    }
    doc_.Modified = false;
}

void FileCommands::SaveAs_Menu_Click() {
    std::string path = doc_.CurrentFile;
    if (!ui_.ShowFileDialog(kSavePurpose, kConfirmOverwrite, path)) {
        return;
    }
    if (!doc_.SaveBookFile(path)) {
        ReportSaveError(path, kFileError);
        return;
    }
    BecomeCurrent(path);
}

void FileCommands::Parameter_Menu_Click() {
    ui_.ShowParameterDialog();
}

} // namespace foliant
