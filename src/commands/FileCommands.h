#pragma once

// New, Load, Save, Save As and the recent books: the commands that replace the open book or
// write it, with their questions and error reports. One gate, AskSaveChanges, protects unsaved
// changes for every command that would lose them.

#include "core/FoliantCode.h"
#include "core/Startup.h"
#include "editor/DocumentCommands.h"
#include "editor/Ui.h"
#include "settings/RecentFiles.h"

#include <string>

namespace foliant {

class FileCommands : public DocumentCommands {
public:
    FileCommands(FoliantCode& doc, Ui& ui, StartupWindow& window, RecentMenu& menu)
        : doc_(doc), ui_(ui), window_(window), menu_(menu) {}

    // True to go on, false to abandon the command.
    bool AskSaveChanges();
    void OpenRecentFile(const std::string& path);

    void New_Menu_Click() override;
    void Load_Menu_Click() override;
    void Save_Menu_Click() override;
    void SaveAs_Menu_Click() override;
    void OldFile_Menu_Click(int n) override;
    void Parameter_Menu_Click() override;

private:
    // The book at path is now the open one, unchanged: the end of Load, a recent book and
    // Save As, in that order of steps.
    void BecomeCurrent(const std::string& path);
    void ReportSaveError(const std::string& path, const char* title);
    void ReportLoadError(const std::string& path);

    FoliantCode& doc_;
    Ui& ui_;
    StartupWindow& window_;
    RecentMenu& menu_;
};

} // namespace foliant
