/*
 * Checks the main window as the user sees it: start-up state, menus, toolbar, keyboard shortcuts,
 * resizing, the exit prompt, help, caption and tag colouring. The window fixture records document
 * commands such as New, Load, Save and Parameter in commands.calls, so those are checked by name.
 * The edit commands are checked by their effect on the text and the scripted clipboard. Settings
 * are written to foliant.ini in the fixture's folder whenever the program is asked to exit,
 * whatever the answer.
 */
#include "editor/FormMetrics.h"
#include "support/WindowFixture.h"
#include "util/PathOps.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <filesystem>

namespace foliant {
namespace {

using test::Prompt;
using test::ScriptedUi;

class EditFormTest : public test::WindowTest {};

// The one prompt shown on exit when the book has unsaved edits. Answering No keeps the program
// running.
const Prompt kReallyExit = ScriptedUi::Message("Book text has been modified, Really Exit?",
                                               Buttons::YesNo, Icon::Question, "Exit Foliant");

TEST_F(EditFormTest, StartUpState) {
    EXPECT_EQ(form->windowTitle(), "Foliant - ");
    EXPECT_EQ(form->StatusPanel1->text(), "");
    EXPECT_EQ(Box().Text(), "");
    EXPECT_FALSE(doc.Modified);
    // Eight codes come from AddStandardCodes at start-up.
    EXPECT_EQ(doc.CodeTable.Count(), 8);
    EXPECT_EQ(doc.BookHeader, DefaultBookHeader());
    EXPECT_TRUE(form->isVisible());
    // The recent file entries stay hidden until there is a file to show.
    for (QAction* item : form->OldFile_Menu) {
        EXPECT_FALSE(item->isVisible());
    }
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_TRUE(Box().font().fixedPitch() || QFontInfo(Box().font()).fixedPitch());
    // Exiting at once asks nothing and writes the settings.
    form->Exit_Menu_Click();
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_EQ(ui.ended, 1);
    EXPECT_TRUE(std::filesystem::exists(folder.File("foliant.ini")));
}

TEST_F(EditFormTest, MenusInOrderWithCaptionsAndShortcuts) {
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        const char* runs; // what the recorder sees, or empty
    };
    // Each menu is listed in its expected order, separators included; an empty caption marks a
    // separator.
    const std::vector<std::pair<QMenu*, std::vector<Item>>> menus = {
        {form->File_Menu,
         {{"New_Menu", "&New", {}, "New"},
          {"Load_Menu", "&Load", QKeySequence(Qt::Key_F3), "Load"},
          {"Save_Menu", "&Save", QKeySequence(Qt::Key_F2), "Save"},
          {"SaveAs_Menu", "Save &As", QKeySequence(Qt::SHIFT | Qt::Key_F2), "SaveAs"},
          {"Dash4", "", {}, ""},
          {"OldFile1_Menu", "OldFile1", {}, "OldFile1"},
          {"OldFile2_Menu", "OldFile2", {}, "OldFile2"},
          {"OldFile3_Menu", "OldFile3", {}, "OldFile3"},
          {"OldFile4_Menu", "OldFile4", {}, "OldFile4"},
          {"Dash1", "", {}, ""},
          {"Exit_Menu", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q), ""}}},
        {form->Edit_Menu,
         {{"Copy_Menu", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), ""},
          {"Cut_Menu", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), ""},
          {"Paste_Menu", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), ""},
          {"Dash2", "", {}, ""},
          {"Find_Menu", "&Find", QKeySequence(Qt::CTRL | Qt::Key_S), ""},
          {"FindNext_Menu", "Find &Next", QKeySequence(Qt::CTRL | Qt::Key_L), ""},
          {"Dash3", "", {}, ""},
          {"Parameter_Menu", "Para&meters", QKeySequence(Qt::CTRL | Qt::Key_Z), "Parameter"}}},
        {form->Insert_Menu,
         {{"EndPage_Menu", "&End of Page", QKeySequence(Qt::CTRL | Qt::Key_P), ""},
          {"Center_Menu", "&Center Line", QKeySequence(Qt::CTRL | Qt::Key_A), ""},
          {"NormalFont_Menu", "&Normal Font", QKeySequence(Qt::CTRL | Qt::Key_N), ""},
          {"FancyFont_Menu", "&Fancy Font", QKeySequence(Qt::CTRL | Qt::Key_F), ""}}},
    };
    const QList<QAction*> bar = form->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->text(), "&File");
    EXPECT_EQ(bar[1]->text(), "&Edit");
    EXPECT_EQ(bar[2]->text(), "&Insert");
    EXPECT_EQ(bar[3]->text(), "&Help");
    EXPECT_EQ(bar[3]->menu(), nullptr);
    for (const auto& [menu, items] : menus) {
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), qsizetype(items.size())) << menu->title().toStdString();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            QAction* action = actions[qsizetype(i)];
            EXPECT_EQ(action->objectName(), item.name);
            EXPECT_EQ(action->isSeparator(), std::string(item.caption).empty()) << item.name;
            if (action->isSeparator()) {
                continue;
            }
            EXPECT_EQ(action->text(), item.caption) << item.name;
            EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
            // Only the document commands are triggered here and checked through the recorder; the
            // edit commands need a text and are checked elsewhere.
            if (*item.runs != '\0') {
                commands.calls.clear();
                action->trigger();
                EXPECT_EQ(commands.calls, std::vector<std::string>{item.runs}) << item.name;
            }
        }
    }
}

TEST_F(EditFormTest, ToolbarButtons) {
    const std::vector<std::pair<const char*, const char*>> buttons = {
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
    const QList<QAction*> actions = form->EditToolBar->actions();
    ASSERT_EQ(actions.size(), qsizetype(buttons.size()));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QAction* action = actions[qsizetype(i)];
        const auto& [key, tooltip] = buttons[i];
        EXPECT_EQ(action->isSeparator(), key == nullptr) << i;
        if (key == nullptr) {
            continue;
        }
        // Each toolbar action carries its key in data(), and the key is what
        // EditToolBar_ButtonClick dispatches on.
        EXPECT_EQ(action->data().toString(), key);
        EXPECT_EQ(action->toolTip(), tooltip);
        EXPECT_FALSE(action->icon().isNull()) << key;
        // Each icon must give a 16 by 16 pixmap.
        EXPECT_EQ(action->icon().pixmap(16, 16).size(), QSize(16, 16)) << key;
    }
    // What each runs: the document commands through the recorder, the edits by their effect.
    const std::pair<const char*, const char*> recorded[] = {
        {"new", "New"}, {"load", "Load"}, {"save", "Save"}, {"parameter", "Parameter"}};
    for (const auto& [key, call] : recorded) {
        commands.calls.clear();
        form->EditToolBar_ButtonClick(key);
        EXPECT_EQ(commands.calls, std::vector<std::string>{call});
    }
    const std::pair<const char*, const char*> inserted[] = {{"endpage", "~\r\n"},
                                                            {"center", "|"},
                                                            {"fontnormal", "<FONT NORMAL>\r\n"},
                                                            {"fontfancy", "<FONT FANCY>"}};
    for (const auto& [key, text] : inserted) {
        Given("");
        form->EditToolBar_ButtonClick(key);
        EXPECT_EQ(Box().Text(), text) << key;
    }
    Given("abc");
    Box().SetSelStart(1);
    Box().SetSelLength(1);
    form->EditToolBar_ButtonClick("copy");
    EXPECT_EQ(ui.clipboard, "b");
    form->EditToolBar_ButtonClick("cut");
    EXPECT_EQ(Box().Text(), "ac");
    form->EditToolBar_ButtonClick("paste");
    EXPECT_EQ(Box().Text(), "abc");
    // Keys are compared exactly.
    Given("");
    commands.calls.clear();
    // The match is exact and case-sensitive, so "New" and "CENTER" do nothing, and unknown keys
    // are ignored.
    for (const char* key : {"New", "CENTER", "", "help"}) {
        form->EditToolBar_ButtonClick(key);
    }
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_EQ(Box().Text(), "");
}

// Every shortcut, sent as a key to the focused editing area, runs the program's command and
// not the text widget's own.
TEST_F(EditFormTest, ShortcutsWinOverTheEditingArea) {
    // The window must be active and the area focused, or the key clicks would not reach the
    // shortcuts.
    form->activateWindow();
    Box().setFocus();
    QApplication::setActiveWindow(form.get());
    struct Case {
        QKeyCombination key;
        std::string runs;      // recorded document command, or
        std::string textAfter; // the text after it, from "abc" with "b" selected
        std::string clipboard; // the clipboard after it
    };
    // Several of these keys have their own meaning in a text widget (for example Ctrl+A, Ctrl+Z,
    // Ctrl+C). The expected text and clipboard show that the program's command runs instead.
    const Case cases[] = {
        {Qt::Key_F3, "Load", "abc", ""},
        {Qt::Key_F2, "Save", "abc", ""},
        {Qt::SHIFT | Qt::Key_F2, "SaveAs", "abc", ""},
        {Qt::CTRL | Qt::Key_Z, "Parameter", "abc", ""},
        {Qt::CTRL | Qt::Key_P, "", "a~\r\nbc", ""},
        {Qt::CTRL | Qt::Key_A, "", "a|bc", ""},
        {Qt::CTRL | Qt::Key_N, "", "a<FONT NORMAL>\r\nbc", ""},
        {Qt::CTRL | Qt::Key_F, "", "a<FONT FANCY>bc", ""},
        {Qt::CTRL | Qt::Key_C, "", "abc", "b"},
        {Qt::CTRL | Qt::Key_X, "", "ac", "b"},
        {Qt::CTRL | Qt::Key_V, "", "aclipc", "clip"},
    };
    for (const auto& c : cases) {
        Given("abc");
        Box().SetSelStart(1);
        Box().SetSelLength(1);
        // The clipboard is primed only for the paste case. Every other case starts empty, so any
        // change comes from the key under test.
        ui.clipboard = c.clipboard == "clip" ? "clip" : "";
        commands.calls.clear();
        QTest::keyClick(&Box(), c.key.key(), c.key.keyboardModifiers());
        const std::string name = QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(commands.calls,
                  c.runs.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.runs})
            << name;
        EXPECT_EQ(Box().Text(), c.textAfter) << name;
        EXPECT_EQ(ui.clipboard, c.clipboard) << name;
    }
    // Find and Find Next ask for their text.
    Given("abc");
    ui.inputs = {"c"};
    QTest::keyClick(&Box(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Box().SelStart(), 2u);
    ui.inputs = {};
    QTest::keyClick(&Box(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(ui.prompts.back().text, "Could not find text 'c'.");
    // Exit.
    QTest::keyClick(&Box(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ui.ended, 1);
}

TEST_F(EditFormTest, ResizeKeepsTheMinimumSize) {
    // Sizes below the minimum of 5000 by 3000 are raised to it. The editing area is 120 narrower
    // and 1395 lower than the window.
    form->SetWidth(4000);
    form->SetHeight(2000);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(form->Width(), 5000);
    EXPECT_FLOAT_EQ(form->Height(), 3000);
    EXPECT_FLOAT_EQ(form->BookTextWidth(), 4880);
    EXPECT_FLOAT_EQ(form->BookTextHeight(), 1605);
    // The window's size units are 15 to a pixel here: 5000 / 15 rounds down to 333, and 3000 / 15
    // = 200.
    EXPECT_EQ(form->frameGeometry().size(), QSize(333, 200));

    form->SetWidth(7275);
    form->SetHeight(5370);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(form->BookTextWidth(), 7155);
    EXPECT_FLOAT_EQ(form->BookTextHeight(), 3975);
    // ResizeBusy is false after each resize, and stays false when a resize is skipped.
    EXPECT_FALSE(doc.ResizeBusy);

    form->showMinimized();
    QApplication::processEvents();
    // While the window is minimized, Form_Resize leaves the editing area at its last size.
    form->Form_Resize();
    EXPECT_FLOAT_EQ(form->BookTextWidth(), 7155);
    EXPECT_FALSE(doc.ResizeBusy);
}

TEST_F(EditFormTest, ResizeArithmetic) {
    const std::pair<float, float> widths[] = {{5000, 4880}, {7275, 7155}, {10000, 9880}};
    for (const auto& [window, area] : widths) {
        EXPECT_FLOAT_EQ(EditingAreaWidth(window), area);
    }
    // No rounding takes place: 3000.5 gives 1605.5.
    const std::pair<float, float> heights[] = {{3000, 1605}, {5370, 3975}, {3000.5f, 1605.5f}};
    for (const auto& [window, area] : heights) {
        EXPECT_FLOAT_EQ(EditingAreaHeight(window), area);
    }
}

TEST_F(EditFormTest, ExitWithUnsavedChanges) {
    Given("text");
    // Typing through the widget, unlike Given, marks the book modified.
    QTest::keyClicks(&Box(), "x");
    ASSERT_TRUE(doc.Modified);
    // The scripted answers are used in order, one per question asked.
    ui.answers = {Answer::No};
    form->Exit_Menu_Click();
    EXPECT_EQ(ui.prompts, std::vector<Prompt>{kReallyExit});
    EXPECT_EQ(ui.ended, 0);
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(Box().Text(), "xtext");
    EXPECT_TRUE(std::filesystem::exists(folder.File("foliant.ini")));
    // The file is removed so that the close box has to write it again.
    std::filesystem::remove(folder.File("foliant.ini"));

    // The close box asks the same; No keeps the window open, and the settings are written again.
    ui.answers = {Answer::No};
    // The close box asks the same question. No rejects the close, so close() returns false and the
    // window stays shown.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui.prompts.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("foliant.ini")));

    ui.answers = {Answer::Yes};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ui.ended, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditFormTest, ParametersAloneAskNothingAtExit) {
    // Header values alone do not set Modified, so exit asks nothing.
    doc.BookHeader.Price = 5;
    form->Exit_Menu_Click();
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_EQ(ui.ended, 1);
}

TEST_F(EditFormTest, HelpStartsTheViewerWithOneArgument) {
    // A folder name with blanks must arrive as a single argument to the viewer.
    ui.folder = folder.File("a folder with blanks");
    ui.startSucceeds = true;
    form->Help_Menu_Click();
    ASSERT_EQ(ui.started.size(), 1u);
    EXPECT_EQ(ui.started[0].first, "winhelp");
    EXPECT_EQ(ui.started[0].second, folder.File("a folder with blanks/foliant.hlp"));
    EXPECT_TRUE(ui.prompts.empty());

    ui.startSucceeds = false;
    // If the viewer fails to start, an error prompt is shown instead.
    form->Help_Menu_Click();
    EXPECT_EQ(ui.prompts, std::vector<Prompt>{ScriptedUi::Message(
                              "Error: Failed to load file leafcase.hlp in the Winhelp viewer!",
                              Buttons::Ok, Icon::Error, "Quillmark - Help Error")});
}

TEST_F(EditFormTest, CaptionAndStatusBar) {
    doc.CurrentFile = "/books/tale.txt";
    form->UpdateCaption();
    // The title shows only the file name; the status panel shows the full path.
    EXPECT_EQ(form->windowTitle(), "Foliant - tale.txt");
    EXPECT_EQ(form->StatusPanel1->text(), "/books/tale.txt");
    doc.CurrentFile.clear();
    form->UpdateCaption();
    EXPECT_EQ(form->windowTitle(), "Foliant - ");
    EXPECT_EQ(form->StatusPanel1->text(), "");
}

TEST_F(EditFormTest, TypingMarksTheBookModified) {
    Given("ab");
    Box().SetSelStart(1);
    QTest::keyClicks(&Box(), "x");
    EXPECT_TRUE(doc.Modified);
    // Deleting the typed character restores the text, but the book stays modified.
    QTest::keyClick(&Box(), Qt::Key_Backspace);
    EXPECT_EQ(Box().Text(), "ab");
    EXPECT_TRUE(doc.Modified);
}

TEST_F(EditFormTest, TagsAreDrawnInColour) {
    Given("a|b<FONT FANCY>c~\r\nd~e" + std::string(1, '\x01'));
    QApplication::processEvents();
    const QTextBlock first = Box().document()->firstBlock();
    const auto formats = first.layout()->formats();
    std::vector<std::pair<int, int>> ranges;
    for (const auto& range : formats) {
        ranges.emplace_back(range.start, range.length);
    }
    // "|", "<FONT FANCY>" and the "~" that ends the line; not the "~" inside the next line.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 1}, {3, 12}, {16, 1}}));
    const auto second = first.next().layout()->formats();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].start, 3); // the stand-in of byte 1
}

} // namespace
} // namespace foliant
