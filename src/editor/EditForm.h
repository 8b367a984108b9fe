#pragma once

// The main window: the editing area, the menus, the toolbar and the status bar. Every user
// command starts here; the handlers are short and hand the work to the commands.

#include "core/FoliantCode.h"
#include "core/Startup.h"
#include "editor/BookTextEdit.h"
#include "editor/DocumentCommands.h"
#include "editor/Ui.h"
#include "settings/RecentFiles.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QLabel;
class QToolBar;
class QStatusBar;
class QMenu;

namespace foliant {

class TagColouring;

class EditForm : public QMainWindow, public StartupWindow, public RecentMenu {
    Q_OBJECT
public:
    EditForm(FoliantCode& doc, Ui& ui, QWidget* parent = nullptr);
    ~EditForm() override;

    // The commands that replace, write or describe the whole book.
    void SetDocumentCommands(DocumentCommands* commands) { commands_ = commands; }

    // Start-up.
    void ReadSettings(const std::string& name) override;
    void UpdateCaption() override;
    void ShowWindow() override;

    // The recent-book items of the File menu.
    void ShowRecentItem(int n, const std::string& caption) override;
    void HideRecentItem(int n) override;

    // The outer size in twips.
    float Width() const;
    float Height() const;
    void SetWidth(float twips);
    void SetHeight(float twips);
    // The editing area's size that the last resize worked out, in twips.
    float BookTextWidth() const { return bookTextWidth_; }
    float BookTextHeight() const { return bookTextHeight_; }

    BookTextEdit* BookText = nullptr;
    QToolBar* EditToolBar = nullptr;
    QStatusBar* EditStatusBar = nullptr;
    QLabel* StatusPanel1 = nullptr;

    QMenu* File_Menu = nullptr;
    QAction* New_Menu = nullptr;
    QAction* Load_Menu = nullptr;
    QAction* Save_Menu = nullptr;
    QAction* SaveAs_Menu = nullptr;
    std::array<QAction*, kRecentMax> OldFile_Menu{};
    QAction* Exit_Menu = nullptr;
    QMenu* Edit_Menu = nullptr;
    QAction* Copy_Menu = nullptr;
    QAction* Cut_Menu = nullptr;
    QAction* Paste_Menu = nullptr;
    QAction* Find_Menu = nullptr;
    QAction* FindNext_Menu = nullptr;
    QAction* Parameter_Menu = nullptr;
    QMenu* Insert_Menu = nullptr;
    QAction* EndPage_Menu = nullptr;
    QAction* Center_Menu = nullptr;
    QAction* NormalFont_Menu = nullptr;
    QAction* FancyFont_Menu = nullptr;
    QAction* Help_Menu = nullptr;

    void New_Menu_Click();
    void Load_Menu_Click();
    void Save_Menu_Click();
    void SaveAs_Menu_Click();
    void OldFile_Menu_Click(int n);
    void Exit_Menu_Click();
    void Copy_Menu_Click();
    void Cut_Menu_Click();
    void Paste_Menu_Click();
    void Find_Menu_Click();
    void FindNext_Menu_Click();
    void Parameter_Menu_Click();
    void EndPage_Menu_Click();
    void Center_Menu_Click();
    void NormalFont_Menu_Click();
    void FancyFont_Menu_Click();
    void Help_Menu_Click();

    void EditToolBar_ButtonClick(const QString& key);
    void ExitProgram();
    void Form_Unload(bool& cancel);
    void Form_Resize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption,
                     const QKeySequence& shortcut, void (EditForm::*handler)());
    void EndProgram();

    FoliantCode& doc_;
    Ui& ui_;
    DocumentCommands* commands_ = nullptr;
    std::unique_ptr<TagColouring> colouring_;
    float widthTwips_;
    float heightTwips_;
    float bookTextWidth_ = 0;
    float bookTextHeight_ = 0;
    bool ending_ = false;
};

} // namespace foliant
