/*
 * Runs the whole program against real files in a temporary folder, driving it with key clicks as a
 * user would. TestUi keeps the real interface but points the program folder at the test folder and
 * counts exits instead of ending. The file chooser and the parameters dialog are modal, so each
 * test queues a zero-delay timer before the key that opens the dialog. The timer fires inside the
 * dialog's event loop and fills the dialog in. After a dialog closes, Activate hands the keyboard
 * back to the editing area so the next shortcut reaches it.
 */
#include "app/Editor.h"
#include "booktool/BookTool.h"
#include "chooser/FileForm.h"
#include "commands/FileCommands.h"
#include "commands/ParaForm.h"
#include "core/Startup.h"
#include "editor/EditForm.h"
#include "support/BookBytes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sstream>

namespace foliant {
namespace {

using test::Bytes;
using test::ReadFile;
using test::WriteFile;

// The real user interface, with the program folder in a test folder and ending recorded.
class TestUi : public QtUi {
public:
    // Holds the folder returned as the program folder, where foliant.ini is read and written.
    std::string folder;
    int ended = 0;
    std::string ProgramFolder() override { return folder; }
    void EndProgram() override { ++ended; }
};

// Gives the main window the keyboard, as the desktop does when a modal dialog closes.
void Activate(EditForm& form) {
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.BookText->setFocus();
}

// Acts on the chooser once it is shown modally: opens folder, types name, presses Enter.
void ChooseWhenShown(const std::string& folder, const QString& name) {
    // The lambda runs once the modal chooser's event loop is running. A failed ASSERT here only
    // leaves the lambda, not the test.
    QTimer::singleShot(0, [folder, name] {
        auto* chooser = qobject_cast<FileForm*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->SetDirPath(folder);
        chooser->FileName->setText(name);
        QTest::keyClick(chooser->FileName, Qt::Key_Return);
    });
}

TEST(EndToEnd, LoadEditInsertSaveLoadExit) {
    test::TempDir dir;
    // A settings file with one old entry and a trailing remark, to check that both are read and
    // written back.
    WriteFile(dir.File("foliant.ini"), "[Foliant]\r\nOldFile = /gone/old.txt ; kept\r\n");
    std::filesystem::create_directory(dir.File("books"));
    BookHeader header = DefaultBookHeader();
    header.Title.Assign(Bytes({'T', 'a', 'l', 'e', 0, 0}));
    const std::string book = dir.File("books/tale.txt");
    WriteFile(book, test::MakeBookFile(header, Bytes({'o', 'n', 'e', 0, 't', 'w', 'o', 246})));

    TestUi ui;
    ui.folder = dir.Path().string();
    Editor editor(ui);
    FoliantCode& doc = editor.doc;
    EditForm& form = editor.form;
    editor.Start();
    Activate(form);
    // The old entry appears as the first recent file, numbered with an accelerator.
    EXPECT_EQ(form.OldFile_Menu[0]->text(), "&1 /gone/old.txt");

    ChooseWhenShown(dir.File("books"), "tale.txt");
    QTest::keyClick(form.BookText, Qt::Key_F3);
    Activate(form);
    ASSERT_EQ(doc.CurrentFile, book);
    EXPECT_EQ(form.BookText->Text(), "one\r\ntwo~\r\n");

    // Type at the start, insert a centre mark and an end of page, save with F2.
    form.BookText->SetSelStart(0);
    QTest::keyClicks(form.BookText, "Hi ");
    // The caret is after "Hi ", so the centre mark lands there.
    QTest::keyClick(form.BookText, Qt::Key_A, Qt::ControlModifier);
    form.BookText->SetSelStart(form.BookText->Length());
    QTest::keyClick(form.BookText, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form.BookText->Text(), "Hi |one\r\ntwo~\r\n~\r\n");
    EXPECT_TRUE(doc.Modified);
    // F2 saves to the current file without the chooser and clears Modified.
    QTest::keyClick(form.BookText, Qt::Key_F2);
    EXPECT_FALSE(doc.Modified);
    // In the file, "|" becomes 253, "\r\n" becomes 0, and each "~\r\n" becomes 246.
    const std::string saved = test::MakeBookFile(
        header, Bytes({'H', 'i', ' ', 253, 'o', 'n', 'e', 0, 't', 'w', 'o', 246, 246}));
    EXPECT_EQ(ReadFile(book), saved);

    // Load it again through the chooser, which opens on the current book.
    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<FileForm*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->FileName->text(), "tale.txt");
        QTest::keyClick(chooser->FileName, Qt::Key_Return);
    });
    QTest::keyClick(form.BookText, Qt::Key_F3);
    Activate(form);
    EXPECT_EQ(form.BookText->Text(), "Hi |one\r\ntwo~\r\n~\r\n");
    EXPECT_EQ(doc.BookHeader, header);

    QTest::keyClick(form.BookText, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ui.ended, 1);
    // The old line is kept with its remark, though its spacing changes. Each of the two loads adds
    // a line for the book, duplicates included.
    EXPECT_EQ(ReadFile(dir.File("foliant.ini")),
              "[Foliant]\r\nOldFile = /gone/old.txt     ; kept\r\nOldFile = " + book +
                  "\r\nOldFile = " + book + "\r\n");
    EXPECT_EQ(ReadFile(book), saved);
}

// New header values reach the disk with the next save; the text is untouched and the book is
// not marked modified by them.
TEST(EndToEnd, ParametersThenSave) {
    test::TempDir dir;
    const std::string book = dir.File("tale.txt");
    BookHeader header = DefaultBookHeader();
    // An all-zero title checks that such bytes survive the dialog and the save.
    header.Title.Assign(std::string(64, '\0'));
    WriteFile(book, test::MakeBookFile(header, Bytes({'a', 246})));

    TestUi ui;
    ui.folder = dir.Path().string();
    Editor editor(ui);
    FoliantCode& doc = editor.doc;
    EditForm& form = editor.form;
    FileCommands& commands = editor.commands;
    editor.Start();
    commands.OpenRecentFile(book);
    ASSERT_EQ(doc.BookHeader, header);
    Activate(form);

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ParaForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->AuthorText->setText("Vael");
        // Only the leading integer is taken from each text: "300 gold" gives 300 and "-2.5" gives
        // -2.
        dialog->Price_List->setEditText("300 gold");
        dialog->U3_List->setEditText("-2.5");
        dialog->ParaOk->click();
    });
    QTest::keyClick(form.BookText, Qt::Key_Z, Qt::ControlModifier);
    Activate(form);
    // Changing the parameters leaves Modified false, yet the next F2 still writes the new header
    // with the unchanged text.
    EXPECT_FALSE(doc.Modified);
    QTest::keyClick(form.BookText, Qt::Key_F2);
    header.Author.Assign("Vael");
    header.Price = 300;
    header.Unknown3 = -2;
    EXPECT_EQ(ReadFile(book), test::MakeBookFile(header, Bytes({'a', 246})));
}

// The command-line companion lists a folder exactly as the chooser does.
TEST(EndToEnd, ListCommandAgreesWithTheChooser) {
    test::TempDir dir;
    WriteFile(dir.File("Zeta.txt"), test::MakeBookFile(DefaultBookHeader(), Bytes({246})));
    WriteFile(dir.File("alpha.TXT"), "short");
    WriteFile(dir.File("notes"), std::string(300, '\x05'));
    BookHeader odd = DefaultBookHeader();
    // A title holding a line break, a zero byte and 0x81 checks that the list output stays one
    // line per file.
    odd.Title.Assign(Bytes({'a', 13, 10, 0, 0x81}));
    WriteFile(dir.File("odd.txt"), test::MakeBookFile(odd, Bytes({246})));

    FoliantCode doc;
    TestUi ui;
    FileForm chooser(doc, ui);
    chooser.PrepareDialog("Load Book", kMustExist, dir.File("x"));
    std::vector<std::string> shown;
    for (int i = 0; i < chooser.FileList->count(); ++i) {
        shown.push_back(chooser.FileList->item(i)->text().toStdString());
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // RunBookTool returns kExitOk and writes one line per entry, which must match the chooser's
    // items one for one.
    ASSERT_EQ(RunBookTool({"list", dir.Path().string()}, in, out, err), kExitOk);
    std::vector<std::string> listed;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        listed.push_back(line);
    }
    EXPECT_EQ(listed, shown);
    ASSERT_EQ(shown.size(), 4u);
    // "alpha.TXT" comes before "Zeta.txt", so the order is not plain byte order. The name is
    // padded to fifteen columns before the next field, which is "X" for this five-byte file.
    EXPECT_EQ(shown[0].substr(0, 16), "alpha.TXT      X");
}

} // namespace
} // namespace foliant
