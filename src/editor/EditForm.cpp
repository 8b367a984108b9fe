/*
 * Builds the main window and routes every command from it. The constructor creates the editing
 * area first, hands it to the document, wires its change and clipboard callbacks and gives it a
 * tag colouring built from the document's code table; the menus and toolbar follow, and each
 * action calls one handler method. File and parameter handlers forward to the DocumentCommands
 * object when one is set, while edit, find and insert handlers call the free commands on the
 * editing area. The outer size is kept in twips and clamped on every resize and show, and every
 * close passes through ExitProgram until ending_ is set.
 */
#include "editor/EditForm.h"

#include "editor/EditCommands.h"
#include "editor/FindCommands.h"
#include "editor/FormMetrics.h"
#include "editor/TagColouring.h"
#include "settings/SettingsFile.h"
#include "util/PathOps.h"

#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace foliant {
namespace {

constexpr const char* kHelpProgram = "winhelp";
constexpr const char* kHelpFile = "foliant.hlp";

// The toolbar's positions: a key and its tooltip, or a separator (no key).
struct ToolButton {
    const char* key;
    const char* tooltip;
};
// The order here is the toolbar order, and a null key adds a separator. Each key also names the
// icon file and must appear in the table of EditToolBar_ButtonClick, or its button does nothing.
constexpr ToolButton kToolButtons[] = {
    {"new", "New Thornwater Book"},
    {"load", "Load an Existing Book"},
    {"save", "Save Current Book"},
    {nullptr, nullptr},
    {"copy", "Copy Selected Text"},
    {"cut", "Cut Selected Text"},
    {"paste", "Paste Text from Clipboard"},
    {nullptr, nullptr},
    {"endpage", "Insert End Page String"},
    {"center", "Insert Center Page String"},
    {"fontnormal", "Insert Normal Font String"},
    {"fontfancy", "Insert Fancy Font String"},
    {nullptr, nullptr},
    {"parameter", "Edit Book Parameters"},
};

// Turns a byte path into display text with QFile's file-name decoding; it is used for the title,
// the status panel and the recent-book captions.
QString PathText(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

} // namespace

// Both twips sizes start at the designed size, which the resize at the end of the constructor
// applies in pixels.
EditForm::EditForm(FoliantCode& doc, Ui& ui, QWidget* parent)
    : QMainWindow(parent), doc_(doc), ui_(ui), widthTwips_(kDesignedFormWidth),
      heightTwips_(kDesignedFormHeight) {
    setObjectName("EditForm");
    setWindowTitle("Foliant - ");
    QIcon icon;
    for (const char* size : {"16", "32", "48"}) {
        icon.addFile(QString(":/icons/foliant-%1.xpm").arg(size));
    }
    setWindowIcon(icon);

    BookText = new BookTextEdit(this);
    BookText->setObjectName("BookText");
    setCentralWidget(BookText);
    doc_.AttachTextArea(*BookText);
    BookText->Changed = [this] { doc_.BookText_Change(); };
    BookText->CopyCommand = [this] { Copy_Menu_Click(); };
    BookText->CutCommand = [this] { Cut_Menu_Click(); };
    BookText->PasteCommand = [this] { Paste_Menu_Click(); };
    // colouring_ owns the colouring, and the editing area holds only a raw pointer to it, which
    // the destructor clears.
    colouring_ = std::make_unique<TagColouring>(doc_.CodeTable);
    BookText->SetColouring(colouring_.get());

    // BookText must exist before the menus are built, because AddItem appends every non-empty
    // shortcut to BookText->ProgramShortcuts.
    BuildMenus();
    BuildToolBar();
    EditStatusBar = new QStatusBar(this);
    EditStatusBar->setObjectName("EditStatusBar");
    StatusPanel1 = new QLabel(EditStatusBar);
    StatusPanel1->setObjectName("StatusPanel1");
    StatusPanel1->setTextFormat(Qt::PlainText);
    EditStatusBar->addWidget(StatusPanel1, 1);
    setStatusBar(EditStatusBar);

    // resize takes the size without the window frame, so the outer window ends up larger by the
    // frame; SetWidth and SetHeight subtract the frame instead.
    resize(TwipsToPixels(widthTwips_), TwipsToPixels(heightTwips_));
}

EditForm::~EditForm() {
    // The document outlives the window; it must not reach the editing area once it is gone.
    BookText->Changed = nullptr;
    // colouring_ is destroyed with this object's members, before the QWidget base deletes the
    // child BookText, so the widget's pointer is cleared here first.
    BookText->SetColouring(nullptr);
}

// Builds one menu item: the caption goes through tr, and triggering the item calls handler on this
// form through the member pointer.
QAction* EditForm::AddItem(QMenu* menu, const char* name, const char* caption,
                           const QKeySequence& shortcut, void (EditForm::*handler)()) {
    QAction* action = menu->addAction(tr(caption));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcuts work wherever the focus is in the window, the editing area included.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    // Items without a shortcut, such as New, add nothing to the list.
    if (!shortcut.isEmpty()) {
        BookText->ProgramShortcuts.append(shortcut);
    }
    return action;
}

void EditForm::BuildMenus() {
    File_Menu = menuBar()->addMenu(tr("&File"));
    File_Menu->setObjectName("File_Menu");
    New_Menu = AddItem(File_Menu, "New_Menu", "&New", {}, &EditForm::New_Menu_Click);
    Load_Menu = AddItem(File_Menu, "Load_Menu", "&Load", Qt::Key_F3, &EditForm::Load_Menu_Click);
    Save_Menu = AddItem(File_Menu, "Save_Menu", "&Save", Qt::Key_F2, &EditForm::Save_Menu_Click);
    SaveAs_Menu = AddItem(File_Menu, "SaveAs_Menu", "Save &As", Qt::SHIFT | Qt::Key_F2,
                          &EditForm::SaveAs_Menu_Click);
    File_Menu->addSeparator()->setObjectName("Dash4");
    // The recent-book items are kRecentMax hidden placeholders. They are made without AddItem, so
    // they carry no shortcut. Item n sits at index n - 1 and passes the 1-based n to
    // OldFile_Menu_Click; ShowRecentItem later sets its caption and shows it.
    for (int n = 1; n <= int(kRecentMax); ++n) {
        QAction* item = File_Menu->addAction(QString("OldFile%1").arg(n));
        item->setObjectName(QString("OldFile%1_Menu").arg(n));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, n] { OldFile_Menu_Click(n); });
        OldFile_Menu[std::size_t(n - 1)] = item;
    }
    File_Menu->addSeparator()->setObjectName("Dash1");
    Exit_Menu =
        AddItem(File_Menu, "Exit_Menu", "E&xit", Qt::CTRL | Qt::Key_Q, &EditForm::Exit_Menu_Click);

    Edit_Menu = menuBar()->addMenu(tr("&Edit"));
    Edit_Menu->setObjectName("Edit_Menu");
    // Several keys that text widgets commonly bind go to other commands here. Ctrl+S is Find and
    // Ctrl+Z is Parameters, and in the Insert menu Ctrl+A, Ctrl+N and Ctrl+F insert tags.
    Copy_Menu =
        AddItem(Edit_Menu, "Copy_Menu", "&Copy", Qt::CTRL | Qt::Key_C, &EditForm::Copy_Menu_Click);
    Cut_Menu =
        AddItem(Edit_Menu, "Cut_Menu", "Cu&t", Qt::CTRL | Qt::Key_X, &EditForm::Cut_Menu_Click);
    Paste_Menu = AddItem(Edit_Menu, "Paste_Menu", "&Paste", Qt::CTRL | Qt::Key_V,
                         &EditForm::Paste_Menu_Click);
    Edit_Menu->addSeparator()->setObjectName("Dash2");
    Find_Menu =
        AddItem(Edit_Menu, "Find_Menu", "&Find", Qt::CTRL | Qt::Key_S, &EditForm::Find_Menu_Click);
    FindNext_Menu = AddItem(Edit_Menu, "FindNext_Menu", "Find &Next", Qt::CTRL | Qt::Key_L,
                            &EditForm::FindNext_Menu_Click);
    Edit_Menu->addSeparator()->setObjectName("Dash3");
    Parameter_Menu = AddItem(Edit_Menu, "Parameter_Menu", "Para&meters", Qt::CTRL | Qt::Key_Z,
                             &EditForm::Parameter_Menu_Click);

    Insert_Menu = menuBar()->addMenu(tr("&Insert"));
    Insert_Menu->setObjectName("Insert_Menu");
    EndPage_Menu = AddItem(Insert_Menu, "EndPage_Menu", "&End of Page", Qt::CTRL | Qt::Key_P,
                           &EditForm::EndPage_Menu_Click);
    Center_Menu = AddItem(Insert_Menu, "Center_Menu", "&Center Line", Qt::CTRL | Qt::Key_A,
                          &EditForm::Center_Menu_Click);
    NormalFont_Menu = AddItem(Insert_Menu, "NormalFont_Menu", "&Normal Font", Qt::CTRL | Qt::Key_N,
                              &EditForm::NormalFont_Menu_Click);
    FancyFont_Menu = AddItem(Insert_Menu, "FancyFont_Menu", "&Fancy Font", Qt::CTRL | Qt::Key_F,
                             &EditForm::FancyFont_Menu_Click);

    // Help is a command of the menu bar itself, with no items below it.
    Help_Menu = menuBar()->addAction(tr("&Help"));
    Help_Menu->setObjectName("Help_Menu");
    // Help is connected directly rather than through AddItem, so it has no shortcut.
    connect(Help_Menu, &QAction::triggered, this, [this] { Help_Menu_Click(); });
}

void EditForm::BuildToolBar() {
    EditToolBar = addToolBar(tr("Toolbar"));
    EditToolBar->setObjectName("EditToolBar");
    EditToolBar->setMovable(false);
    EditToolBar->setFloatable(false);
    EditToolBar->setIconSize(QSize(16, 16));
    // With its toggle action disabled and the window's own context menu turned off, the user
    // cannot hide the toolbar.
    EditToolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const ToolButton& button : kToolButtons) {
        if (button.key == nullptr) {
            EditToolBar->addSeparator();
            continue;
        }
        // The key serves three purposes: "copy" loads ":/icons/copy.xpm", names the action
        // EditToolBar_copy, and is matched in EditToolBar_ButtonClick to Copy_Menu_Click.
        const QString key = button.key;
        QAction* action =
            EditToolBar->addAction(QIcon(QString(":/icons/%1.xpm").arg(key)), tr(button.tooltip));
        action->setObjectName("EditToolBar_" + key);
        action->setData(key);
        action->setToolTip(tr(button.tooltip));
        connect(action, &QAction::triggered, this, [this, key] { EditToolBar_ButtonClick(key); });
    }
}

void EditForm::ReadSettings(const std::string& name) {
    // The name is qualified so the call reaches the free settings reader; an unqualified call
    // would find this member, which hides it.
    foliant::ReadSettings(doc_, *this, ui_.ProgramFolder(), name);
}

void EditForm::UpdateCaption() {
    // The title shows only the file-name part of CurrentFile, while the status panel shows the
    // whole path.
    setWindowTitle("Foliant - " + PathText(GetFileName(doc_.CurrentFile)));
    StatusPanel1->setText(PathText(doc_.CurrentFile));
}

void EditForm::ShowWindow() {
    show();
}

void EditForm::ShowRecentItem(int n, const std::string& caption) {
    // n is 1-based and must lie in 1..kRecentMax, because std::array's operator[] does not check
    // the index.
    QAction* item = OldFile_Menu[std::size_t(n - 1)];
    item->setText(PathText(caption));
    item->setVisible(true);
}

void EditForm::HideRecentItem(int n) {
    OldFile_Menu[std::size_t(n - 1)]->setVisible(false);
}

// The outer size in twips: the value last set while the window still has the size it gave,
// otherwise the size in pixels; so the arithmetic of the resize rule stays exact.
float EditForm::Width() const {
    const int pixels = frameGeometry().width();
    return pixels == TwipsToPixels(widthTwips_) ? widthTwips_ : float(pixels) * kTwipsPerPixel;
}

float EditForm::Height() const {
    const int pixels = frameGeometry().height();
    return pixels == TwipsToPixels(heightTwips_) ? heightTwips_ : float(pixels) * kTwipsPerPixel;
}

// Records the twips first, then sets the inner width to the outer target minus the current frame
// width, since resize excludes the frame. For an outer target of 600 pixels and a 16-pixel frame,
// the inner width becomes 584.
void EditForm::SetWidth(float twips) {
    widthTwips_ = twips;
    const int frame = frameGeometry().width() - width();
    resize(TwipsToPixels(twips) - frame, height());
}

void EditForm::SetHeight(float twips) {
    heightTwips_ = twips;
    const int frame = frameGeometry().height() - height();
    resize(width(), TwipsToPixels(twips) - frame);
}

void EditForm::Form_Resize() {
    // ResizeBusy is shared through the document. SetHeight and SetWidth call resize, which can
    // deliver resizeEvent while this call runs, and the flag makes that nested call return at
    // once. A minimized window keeps its sizes untouched.
    if (isMinimized() || doc_.ResizeBusy) {
        return;
    }
    doc_.ResizeBusy = true;
    // The window system holds the minimum size too (the frame is known once the window shows),
    // so dragging does not flicker below it.
    setMinimumSize(TwipsToPixels(kMinFormWidth) - (frameGeometry().width() - width()),
                   TwipsToPixels(kMinFormHeight) - (frameGeometry().height() - height()));
    // After a drag below kMinFormHeight, SetHeight records kMinFormHeight in heightTwips_, so
    // Height() gives exactly that value once the window has the matching pixel size.
    if (Height() < kMinFormHeight) {
        SetHeight(kMinFormHeight);
    }
    if (Width() < kMinFormWidth) {
        SetWidth(kMinFormWidth);
    }
    // The layout keeps the editing area filling the window between the bars; the arithmetic
    // gives the size the area is designed to have for this window.
    bookTextWidth_ = EditingAreaWidth(Width());
    bookTextHeight_ = EditingAreaHeight(Height());
    doc_.ResizeBusy = false;
}

void EditForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void EditForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rule runs on showing as well, because only then is the frame size known to
    // setMinimumSize.
    Form_Resize();
}

// Looks the key up in a fixed table and calls the matching handler; a key that is not in the table
// does nothing. The table must stay in step with kToolButtons.
void EditForm::EditToolBar_ButtonClick(const QString& key) {
    const std::pair<const char*, void (EditForm::*)()> commands[] = {
        {"new", &EditForm::New_Menu_Click},
        {"load", &EditForm::Load_Menu_Click},
        {"save", &EditForm::Save_Menu_Click},
        {"copy", &EditForm::Copy_Menu_Click},
        {"cut", &EditForm::Cut_Menu_Click},
        {"paste", &EditForm::Paste_Menu_Click},
        {"endpage", &EditForm::EndPage_Menu_Click},
        {"center", &EditForm::Center_Menu_Click},
        {"fontnormal", &EditForm::NormalFont_Menu_Click},
        {"fontfancy", &EditForm::FancyFont_Menu_Click},
        {"parameter", &EditForm::Parameter_Menu_Click},
    };
    for (const auto& [name, handler] : commands) {
        if (key == QLatin1String(name)) {
            (this->*handler)();
            return;
        }
    }
}

// commands_ stays null until SetDocumentCommands is called, and until then this handler and the
// other file and parameter handlers do nothing.
void EditForm::New_Menu_Click() {
    if (commands_ != nullptr) {
        commands_->New_Menu_Click();
    }
}

void EditForm::Load_Menu_Click() {
    if (commands_ != nullptr) {
        commands_->Load_Menu_Click();
    }
}

void EditForm::Save_Menu_Click() {
    if (commands_ != nullptr) {
        commands_->Save_Menu_Click();
    }
}

void EditForm::SaveAs_Menu_Click() {
    if (commands_ != nullptr) {
        commands_->SaveAs_Menu_Click();
    }
}

void EditForm::OldFile_Menu_Click(int n) {
    if (commands_ != nullptr) {
        commands_->OldFile_Menu_Click(n);
    }
}

void EditForm::Parameter_Menu_Click() {
    if (commands_ != nullptr) {
        commands_->Parameter_Menu_Click();
    }
}

void EditForm::Copy_Menu_Click() {
    CopySelection(*BookText, ui_);
}
void EditForm::Cut_Menu_Click() {
    CutSelection(*BookText, ui_);
}
void EditForm::Paste_Menu_Click() {
    PasteClipboard(*BookText, ui_);
}
void EditForm::Find_Menu_Click() {
    FindText(doc_, *BookText, ui_);
}
void EditForm::FindNext_Menu_Click() {
    FindNextText(doc_, *BookText, ui_);
}
// Each insert leaves the caret before the tag it inserted, so repeated inserts stack the tags in
// the reverse of the order they were clicked.
void EditForm::EndPage_Menu_Click() {
    InsertTag(*BookText, kEndPageMark);
}
void EditForm::Center_Menu_Click() {
    InsertTag(*BookText, kCenterMark);
}
void EditForm::NormalFont_Menu_Click() {
    InsertTag(*BookText, kNormalFontInsert);
}
void EditForm::FancyFont_Menu_Click() {
    InsertTag(*BookText, kFancyFontTag);
}

void EditForm::Help_Menu_Click() {
    std::string error;
    // The help file is looked up in the program folder, and a failed start shows one fixed
    // message.
    const std::string helpFile = AddBackslash(ui_.ProgramFolder()) + kHelpFile;
    if (!ui_.StartProgram(kHelpProgram, helpFile, error)) {
        ui_.MessageBox("Error: Failed to load file leafcase.hlp in the Winhelp viewer!",
                       Buttons::Ok, Icon::Error, "Quillmark - Help Error");
    }
}

void EditForm::Exit_Menu_Click() {
    ExitProgram();
}

void EditForm::ExitProgram() {
    // Settings are written before the question, so they are saved even when the user then declines
    // to exit.
    WriteSettings(doc_, ui_.ProgramFolder(), kSettingsFileName);
    // An unmodified book ends at once. Otherwise only a Yes answer ends the program; a No leaves
    // ending_ false, so Form_Unload cancels the close.
    if (!doc_.Modified) {
        EndProgram();
        return;
    }
    if (ui_.MessageBox("Book text has been modified, Really Exit?", Buttons::YesNo, Icon::Question,
                       "Exit Foliant") == Answer::Yes) {
        EndProgram();
    }
}

void EditForm::EndProgram() {
    // ending_ is set before close() so that closeEvent accepts at once instead of running
    // ExitProgram a second time, which would write the settings and ask again.
    ending_ = true;
    ui_.EndProgram();
    close();
}

void EditForm::Form_Unload(bool& cancel) {
    ExitProgram();
    // cancel is only ever set here and never cleared, so the caller must start it false.
    if (!ending_) {
        cancel = true;
    }
}

void EditForm::closeEvent(QCloseEvent* event) {
    // A close started by EndProgram passes straight through. Any other close, such as the window's
    // close button, goes through Form_Unload and may be refused.
    if (ending_) {
        event->accept();
        return;
    }
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
    } else {
        event->accept();
    }
}

} // namespace foliant
