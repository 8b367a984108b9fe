/*
 * Drives the file commands (New, Load, Save, Save As, recent entries and Parameters) through the
 * main window's menus. A scripted UI hands out queued chooser results and question answers in
 * order, and it records every prompt and chooser call. SetUp builds the FileCommands on the
 * fixture's document, UI and form, registers it with the form, and writes two books. Each test
 * queues ui.answers and ui.chosen, triggers a command, then checks the text box, the document
 * state, the window title, the recent list and the bytes on disk. A modified book makes New and
 * Load ask the save question before they go on.
 */
#include "commands/FileCommands.h"
#include "core/BookFile.h"
#include "support/BookBytes.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <filesystem>

namespace foliant {
namespace {

using test::Bytes;
using test::Prompt;
using test::ReadFile;
using test::ScriptedUi;
using test::WriteFile;

// Prompts are compared whole, so the text, buttons, icon and title must all match this question.
const Prompt kSaveChanges =
    ScriptedUi::Message("Current book has been modified, Save [Y/N]?", Buttons::YesNoCancel,
                        Icon::Question, "Save Changes");

class FileCommandsTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The form is passed as both of the last two arguments.
        files = std::make_unique<FileCommands>(doc, ui, *form, *form);
        // The form's menu handlers need these commands, so the form must get them before any menu
        // is triggered.
        form->SetDocumentCommands(files.get());
        // Both books are written in every SetUp, so a test may delete or replace them.
        WriteFile(book, MakeBook("book text"));
        WriteFile(other, MakeBook("other text"));
    }
    // Every book gets the default header and ends with byte 246 after its text. A load shows that
    // byte as "~\r\n", so the file written for "book text" appears as "book text~\r\n".
    static std::string MakeBook(const std::string& text) {
        return test::MakeBookFile(DefaultBookHeader(), text + Bytes({246}));
    }
    // A modified new book with some text.
    void Modify(const std::string& text = "typed") {
        // Setting the box text is what marks the document modified. A failed ASSERT here ends only
        // this helper, but gtest still records the failure.
        Box().SetText(text);
        ASSERT_TRUE(doc.Modified);
    }
    // The path and the system's reason follow a CR LF. The title depends on the path taken: "File
    // Error" for a save asked by the question or made through Save As, and "File Error!" for a
    // plain Save.
    Prompt SaveError(const std::string& path, const std::string& why, const char* title) {
        return ScriptedUi::Message("Error saving book '" + path + "'!\r\n" + why, Buttons::Ok,
                                   Icon::Warning, title);
    }
    // Load failures are expected under the single title "File Error".
    Prompt LoadError(const std::string& path, const std::string& why) {
        return ScriptedUi::Message("Error loading book '" + path + "'!\r\n" + why, Buttons::Ok,
                                   Icon::Warning, "File Error");
    }
    using ChooserCall = std::tuple<std::string, std::int32_t, std::string>;

    std::unique_ptr<FileCommands> files;
    const std::string book = folder.File("book.txt");
    const std::string other = folder.File("other.txt");
    // SetUp never writes this file, so tests use it as a new save target and can check whether it
    // exists.
    const std::string fresh = folder.File("fresh.txt");
};

TEST_F(FileCommandsTest, UnmodifiedBookAsksNothing) {
    ui.chosen = {book};
    // Triggering the QAction, rather than calling the slot, also checks that the menu is
    // connected.
    form->Load_Menu->trigger();
    EXPECT_TRUE(ui.prompts.empty());
    // Each chooser call records a title, a mode flag and a starting path. With no current book,
    // the starting path is empty.
    EXPECT_EQ(ui.chooserCalls, (std::vector<ChooserCall>{{"Load Book", kMustExist, ""}}));
    EXPECT_EQ(Box().Text(), "book text~\r\n");
    EXPECT_EQ(doc.CurrentFile, book);
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(form->windowTitle(), "Foliant - book.txt");
    EXPECT_EQ(form->StatusPanel1->text().toStdString(), book);
    EXPECT_EQ(doc.RecentCount, 1);
    EXPECT_TRUE(form->OldFile_Menu[0]->isVisible());
    // A recent entry's caption is its number with an accelerator, followed by the full path.
    EXPECT_EQ(form->OldFile_Menu[0]->text().toStdString(), "&1 " + book);

    // New on an unmodified book asks nothing. It clears the name, so the title keeps only the
    // "Foliant - " prefix, and it puts back the default header.
    form->New_Menu->trigger();
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_EQ(Box().Text(), "");
    EXPECT_EQ(doc.CurrentFile, "");
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(form->windowTitle(), "Foliant - ");
    EXPECT_EQ(doc.BookHeader, DefaultBookHeader());
}

TEST_F(FileCommandsTest, SaveChangesAnswers) {
    // Cancel abandons; No goes on and the changes are lost.
    Modify();
    // Each question uses up one queued answer. Cancel leaves both the text and the modified flag
    // as they were.
    ui.answers = {Answer::Cancel};
    form->New_Menu_Click();
    EXPECT_EQ(ui.prompts, std::vector<Prompt>{kSaveChanges});
    EXPECT_EQ(Box().Text(), "typed");
    EXPECT_TRUE(doc.Modified);
    ui.answers = {Answer::No};
    form->New_Menu_Click();
    EXPECT_EQ(Box().Text(), "");
    EXPECT_FALSE(doc.Modified);

    // Yes then a cancelled chooser abandons the whole command.
    Modify();
    ui.answers = {Answer::Yes};
    // nullopt makes the chooser report a cancel. The save never happens, so New does not go on and
    // fresh is not created.
    ui.chosen = {std::nullopt};
    form->New_Menu_Click();
    EXPECT_EQ(Box().Text(), "typed");
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // Yes, saved: the command goes on; the save itself changes nothing of the document.
    ui.answers = {Answer::Yes};
    // Here the save succeeds and New then runs. The saved path never becomes the current file or
    // enters the recent list.
    ui.chosen = {fresh};
    form->New_Menu_Click();
    EXPECT_EQ(std::get<0>(ui.chooserCalls.back()), "Save Book");
    // The Save chooser uses kConfirmOverwrite, while the Load chooser uses kMustExist.
    EXPECT_EQ(std::get<1>(ui.chooserCalls.back()), kConfirmOverwrite);
    EXPECT_EQ(ReadFile(fresh), MakeBook("typed"));
    EXPECT_EQ(Box().Text(), "");
    EXPECT_EQ(doc.CurrentFile, "");
    EXPECT_EQ(doc.RecentCount, 0);
}

TEST_F(FileCommandsTest, FailedSaveInTheQuestionAbandons) {
    Modify();
    // A directory at the chosen path makes the write fail with the system's reason "Is a
    // directory".
    std::filesystem::create_directory(folder.File("dir.txt"));
    ui.answers = {Answer::Yes};
    ui.chosen = {folder.File("dir.txt")};
    form->Load_Menu_Click();
    EXPECT_EQ(ui.prompts.back(), SaveError(folder.File("dir.txt"), "Is a directory", "File Error"));
    // The failed save ends the command before Load opens its own chooser.
    EXPECT_EQ(ui.chooserCalls.size(), 1u); // no Load chooser
    EXPECT_EQ(Box().Text(), "typed");
    EXPECT_TRUE(doc.Modified);
}

TEST_F(FileCommandsTest, YesSaveThenCancelledLoadKeepsTheOldState) {
    Modify();
    ui.answers = {Answer::Yes};
    // The first result is used by the Save chooser. The second, nullopt, cancels the Load chooser.
    ui.chosen = {fresh, std::nullopt};
    form->Load_Menu_Click();
    EXPECT_EQ(ReadFile(fresh), MakeBook("typed"));
    // The Load chooser opens on the current book, not on the file just written.
    EXPECT_EQ(ui.chooserCalls, (std::vector<ChooserCall>{{"Save Book", kConfirmOverwrite, ""},
                                                         {"Load Book", kMustExist, ""}}));
    // A save made inside the question neither names the book nor clears Modified.
    EXPECT_EQ(doc.CurrentFile, "");
    EXPECT_TRUE(doc.Modified);
    // A later Save of the new book still goes through Save As.
    ui.chosen = {std::nullopt};
    form->Save_Menu_Click();
    EXPECT_EQ(std::get<0>(ui.chooserCalls.back()), "Save Book");
}

TEST_F(FileCommandsTest, FailedLoadChangesNothing) {
    ui.chosen = {book};
    form->Load_Menu_Click();
    Modify("edited");
    doc.FindPos = 5;
    // This file has 100 bytes, fewer than the 236-byte header, so the load fails before anything
    // is replaced.
    WriteFile(folder.File("bad.txt"), std::string(100, 'x'));
    // No drops the edit without saving, so the failed load must not touch the edited text either.
    ui.answers = {Answer::No};
    ui.chosen = {folder.File("bad.txt")};
    form->Load_Menu_Click();
    EXPECT_EQ(ui.prompts.back(),
              LoadError(folder.File("bad.txt"),
                        "the file is shorter than a book header (236 bytes); it has 100"));
    // The third element of a chooser call is its starting path.
    EXPECT_EQ(std::get<2>(ui.chooserCalls.back()), book); // starts from the current book
    EXPECT_EQ(doc.CurrentFile, book);
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(Box().Text(), "edited");
    EXPECT_EQ(doc.RecentCount, 1);
    EXPECT_EQ(doc.FindPos, 5);
}

TEST_F(FileCommandsTest, LoadPushesOnTopAndRecentEntriesKeepTheirPlace) {
    // Loading book twice gives three entries for three loads, with book listed twice.
    for (const std::string& path : {book, other, book}) {
        ui.chosen = {path};
        form->Load_Menu_Click();
    }
    EXPECT_EQ(doc.RecentCount, 3);
    EXPECT_EQ(doc.RecentFiles[0], book);
    EXPECT_EQ(doc.RecentFiles[1], other);
    EXPECT_EQ(doc.RecentFiles[2], book);
    doc.FindPos = 7;

    // Loading from a recent entry leaves the recent list as it was, in order and in count.
    form->OldFile_Menu[1]->trigger();
    EXPECT_EQ(doc.CurrentFile, other);
    EXPECT_EQ(Box().Text(), "other text~\r\n");
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(form->windowTitle(), "Foliant - other.txt");
    EXPECT_EQ(doc.RecentFiles[0], book); // the list is not touched
    EXPECT_EQ(doc.RecentFiles[1], other);
    EXPECT_EQ(doc.FindPos, 7); // loading does not move the search back

    // An entry beyond the list does nothing; one whose file has gone fails to load.
    form->OldFile_Menu_Click(4);
    EXPECT_TRUE(ui.prompts.empty());
    std::filesystem::remove(book);
    // The entry clicked here names book, which is now gone. The load fails with the system's
    // reason, and the current file and the list stay unchanged.
    form->OldFile_Menu_Click(1);
    EXPECT_EQ(ui.prompts.back(), LoadError(book, "No such file or directory"));
    EXPECT_EQ(doc.CurrentFile, other);
    EXPECT_EQ(doc.RecentFiles[0], book);
    EXPECT_EQ(doc.RecentCount, 3);
}

TEST_F(FileCommandsTest, SaveOfANewBookIsSaveAs) {
    Modify();
    // The folder in this path does not exist, so the save fails and the book stays unnamed and
    // modified.
    ui.chosen = {folder.File("missing/x.txt")};
    form->Save_Menu_Click();
    EXPECT_EQ(ui.prompts.back(),
              SaveError(folder.File("missing/x.txt"), "No such file or directory", "File Error"));
    EXPECT_EQ(doc.CurrentFile, "");
    EXPECT_TRUE(doc.Modified);

    ui.chosen = {fresh};
    form->Save_Menu_Click();
    EXPECT_EQ(doc.CurrentFile, fresh);
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(form->windowTitle(), "Foliant - fresh.txt");
    EXPECT_EQ(doc.RecentCount, 0); // Save As does not add to the list
    EXPECT_EQ(ReadFile(fresh), MakeBook("typed"));
}

TEST_F(FileCommandsTest, SaveWritesOverTheCurrentFileWithoutAsking) {
    ui.chosen = {book};
    form->Load_Menu_Click();
    Modify("changed");
    // With a current file, Save writes straight over it with no chooser and no prompt.
    form->Save_Menu_Click();
    EXPECT_EQ(ui.chooserCalls.size(), 1u);
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(ReadFile(book), MakeBook("changed"));

    // A failure is titled "File Error!" here, and nothing changes.
    std::filesystem::remove(book);
    // The file is replaced by a directory of the same name, so the next write fails.
    std::filesystem::create_directory(book);
    Modify("again");
    form->Save_Menu_Click();
    EXPECT_EQ(ui.prompts.back(), SaveError(book, "Is a directory", "File Error!"));
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.CurrentFile, book);
}

TEST_F(FileCommandsTest, SaveAsMovesToTheNewPathAndCancelChangesNothing) {
    ui.chosen = {book};
    form->Load_Menu_Click();
    Modify("x");
    // A cancelled Save As keeps the current path and the modified flag.
    ui.chosen = {std::nullopt};
    form->SaveAs_Menu_Click();
    EXPECT_EQ(doc.CurrentFile, book);
    EXPECT_TRUE(doc.Modified);
    ui.chosen = {fresh};
    form->SaveAs_Menu_Click();
    // The Save As chooser starts from the current book.
    EXPECT_EQ(std::get<2>(ui.chooserCalls.back()), book);
    EXPECT_EQ(doc.CurrentFile, fresh);
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(form->StatusPanel1->text().toStdString(), fresh);
    // The old file keeps the contents it had when loaded.
    EXPECT_EQ(ReadFile(book), MakeBook("book text"));
}

TEST_F(FileCommandsTest, ParametersRunTheDialog) {
    // The dialog itself is not shown; the scripted UI only counts that it was asked for.
    form->Parameter_Menu->trigger();
    EXPECT_EQ(ui.parameterDialogs, 1);
}

} // namespace
} // namespace foliant
