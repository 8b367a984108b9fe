/*
 * Tests the book file chooser in two layers. The listing functions (pattern matching, header
 * examination, sorting and the name-length and hundred-file limits) run on real temporary folders.
 * FileForm is driven through Qt with a ScriptedUi that records prompts and returns scripted
 * answers. BookBytes builds minimal headers, and ChooserTest::Use runs one use of the dialog. It
 * queues the test's actions on a zero-delay timer and cancels whatever is still open, so no test
 * hangs.
 */
#include "chooser/FileForm.h"
#include "chooser/FileListing.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace foliant {
namespace {

namespace fs = std::filesystem;
using test::Prompt;
using test::ScriptedUi;
using test::TempDir;
using test::WriteFile;

// Writes value little-endian into size bytes at at, dropping bytes that fall past the end, so a
// short file stays short.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size && at + i < bytes.size(); ++i) {
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    }
}

// A file that starts like a book: the title, the price at 224 and Unknown1 at 228.
std::string BookBytes(std::string_view title, std::int32_t price = 100, std::int16_t unknown1 = 0,
                      std::size_t size = kLeastBookSize) {
    std::string bytes(size, '\0');
    bytes.replace(0, std::min(title.size(), size), title.substr(0, size));
    // Both fields go in little-endian; a negative value goes in as two's complement, so a price of
    // -1 is four 0xFF bytes.
    Put(bytes, 224, std::uint32_t(price), 4);
    Put(bytes, 228, std::uint16_t(unknown1), 2);
    return bytes;
}

// Pads text with fill up to width; longer text is kept whole.
std::string Padded(std::string text, std::size_t width, char fill) {
    text.resize(std::max(text.size(), width), fill);
    return text;
}

std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> names;
    for (const FileEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

TEST(FileListingTest, MatchesPatternIgnoringCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // Patterns match the whole name without regard to case: * takes any run, even none, and ?
    // exactly one character. "*.*" matches even "readme", which has no dot, and "abcbc" against
    // "a*bc" needs the star to skip past the first "bc".
    const Case cases[] = {
        {"x.TXT", "*.txt", true},
        {"book.txt", "*.txt", true},
        {"book.txt.bak", "*.txt", false},
        {"readme", "*.*", true},
        {"readme", "*.txt", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {".txt", "?.txt", false},
        {"Book.Txt", "book.txt", true},
        {"book.txt", "book.tx", false},
        {"book.tx", "book.txt", false},
        {"abcbc", "a*bc", true},
        {"ab", "a*?b", false},
        {"anything", "*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

TEST(FileListingTest, ExamineBookFileReadsTheHeaderTest) {
    TempDir dir;
    // A title exactly kTitleColumn characters wide; ExamineBookFile returns it for a book and "X"
    // for a file that fails the header checks.
    std::string title(kTitleColumn, ' ');
    title.replace(0, 9, std::string("A\0Title\xE9\xFF", 9)); // zero and high bytes kept
    struct Case {
        const char* what;
        std::string bytes;
        bool book;
    };
    // The limits these cases pin down: at least 240 bytes, a price from 0 to 65535, and Unknown1
    // at most 4, with negative Unknown1 accepted.
    const Case cases[] = {
        {"239 bytes", BookBytes(title, 100, 0, 239), false},
        {"240 bytes", BookBytes(title), true},
        {"empty", "", false},
        {"price 65535", BookBytes(title, 65535), true},
        {"price 65536", BookBytes(title, 65536), false},
        {"negative price", BookBytes(title, -1), false},
        {"Unknown1 4", BookBytes(title, 100, 4), true},
        {"Unknown1 5", BookBytes(title, 100, 5), false},
        {"Unknown1 0", BookBytes(title, 100, 0), true},
        {"Unknown1 -1", BookBytes(title, 100, -1), true},
        {"Unknown1 32767", BookBytes(title, 100, 32767), false},
    };
    for (const Case& c : cases) {
        WriteFile(dir.File("book.txt"), c.bytes);
        EXPECT_EQ(ExamineBookFile(dir.File("book.txt")), c.book ? title : "X") << c.what;
    }
}

TEST(FileListingTest, ExamineBookFileMarksWhatCannotBeRead) {
    TempDir dir;
    // A missing file, a folder and a FIFO all give "e", the mark for a file that cannot be read,
    // distinct from "X" for one that is no book.
    ASSERT_EQ(::mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.txt"));
    EXPECT_EQ(ExamineBookFile(dir.File("missing.txt")), "e");
    EXPECT_EQ(ExamineBookFile(dir.File("folder.txt")), "e");
    EXPECT_EQ(ExamineBookFile(dir.File("pipe.txt")), "e"); // and it does not block
}

TEST(FileListingTest, EmptyMissingOrUnmatchedFoldersListNothing) {
    TempDir dir;
    // A folder with no entries, one with no match, a missing path and a plain file all give an
    // empty list.
    EXPECT_TRUE(ListBookFiles(dir.Path().string(), "*.*").empty());
    WriteFile(dir.File("notes.dat"), "x");
    EXPECT_TRUE(ListBookFiles(dir.Path().string(), "*.txt").empty());
    EXPECT_TRUE(ListBookFiles(dir.File("missing"), "*.*").empty());
    EXPECT_TRUE(ListBookFiles(dir.File("notes.dat"), "*.*").empty());
}

TEST(FileListingTest, SortsIgnoringCaseAndKeepsRealNames) {
    TempDir dir;
    for (const char* name : {"b.txt", "C.txt", "A.TXT", "c.dat"}) {
        WriteFile(dir.File(name), "x");
    }
    const std::string folder = dir.Path().string();
    // The order ignores case, so "A.TXT" comes first while every name keeps its real case; "c.dat"
    // sorts before "C.txt" because "dat" precedes "txt".
    EXPECT_EQ(Names(ListBookFiles(folder, "*.*")),
              (std::vector<std::string>{"A.TXT", "b.txt", "c.dat", "C.txt"}));
    EXPECT_EQ(Names(ListBookFiles(folder, "*.txt")),
              (std::vector<std::string>{"A.TXT", "b.txt", "C.txt"}));
}

TEST(FileListingTest, ListsOnlyVisibleRegularFiles) {
    TempDir dir;
    WriteFile(dir.File("real.txt"), BookBytes(Padded("Real", kTitleColumn, ' ')));
    WriteFile(dir.File(".hidden.txt"), "x");
    // A link to a file is listed as that file, while a dangling link, a self loop, a folder, a
    // FIFO and a dot name are all left out.
    fs::create_symlink(dir.File("real.txt"), dir.File("link.txt"));
    fs::create_symlink(dir.File("gone.txt"), dir.File("dead.txt"));
    fs::create_symlink(dir.File("loop.txt"), dir.File("loop.txt"));
    fs::create_directory(dir.File("x.txt"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);

    const std::vector<FileEntry> entries = ListBookFiles(dir.Path().string(), "*.*");
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"link.txt", "real.txt"}));
    EXPECT_EQ(entries[0].title, Padded("Real", kTitleColumn, ' ')); // the link's target
}

TEST(FileListingTest, ExaminesTheFirstHundredFilesOnly) {
    TempDir dir;
    // 101 files, f000 to f100, each too short to be a book.
    for (int n = 0; n <= 100; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d.txt", n);
        WriteFile(dir.File(name), "short");
    }
    const std::vector<FileEntry> entries = ListBookFiles(dir.Path().string(), "*.*");
    ASSERT_EQ(entries.size(), 101u);
    // The first hundred are examined and marked "X"; the hundred-and-first is never examined and
    // keeps "?".
    EXPECT_EQ(entries[0].title, "X");
    EXPECT_EQ(entries[99].name, "f099.txt");
    EXPECT_EQ(entries[99].title, "X");
    EXPECT_EQ(entries[100].name, "f100.txt");
    EXPECT_EQ(entries[100].title, "?");
}

TEST(FileListingTest, FifteenCharacterNamesAreListedALongerOneEndsTheListing) {
    TempDir dir;
    const std::string title = Padded("Fifteen", kTitleColumn, ' ');
    WriteFile(dir.File("abcdefghijk.txt"), BookBytes(title));
    // Fifteen characters in twenty-three bytes: its line still has kNameColumn + kTitleColumn
    // characters, so the name column counts characters, not bytes.
    WriteFile(dir.File("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                       "abc.txt"), // 15 characters in 23 bytes
              "x");
    std::vector<FileEntry> entries = ListBookFiles(dir.Path().string(), "*.*");
    ASSERT_EQ(entries.size(), 2u);
    const std::string line = EntryLine(entries[0]);
    EXPECT_EQ(line, "abcdefghijk.txt" + title);
    EXPECT_EQ(CharacterCount(EntryLine(entries[1])), kNameColumn + kTitleColumn);

    TempDir longer;
    // The sixteen-character "b23456789012.txt" sorts after "a.txt" and stops the listing there, so
    // "c.txt" never appears.
    for (const char* name : {"a.txt", "b23456789012.txt", "c.txt"}) {
        WriteFile(longer.File(name), "x");
    }
    EXPECT_EQ(Names(ListBookFiles(longer.Path().string(), "*.*")),
              std::vector<std::string>{"a.txt"});
}

// A double click as the window system delivers it: press, release, double click, release.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
    // Four pixels in from the item's corner, so the clicks land inside the item.
    const QPoint at = list->visualItemRect(item).topLeft() + QPoint(4, 4);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// The chooser on real temporary folders, with a scripted user interface.
class ChooserTest : public ::testing::Test {
protected:
    // Every scripted answer must have been used by a prompt; one left over means an expected
    // question was never asked.
    void TearDown() override { EXPECT_TRUE(ui.answers.empty()) << "answers left unused"; }

    std::string Dir() const { return folder.Path().string(); }
    std::string File(const std::string& name) const { return Dir() + "/" + name; }
    void Book(const std::string& name, const std::string& title) {
        WriteFile(File(name), BookBytes(Padded(title, kTitleColumn, ' ')));
    }

    // The listed names, their filling spaces removed.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (int row = 0; row < form.FileList->count(); ++row) {
            // Each list line starts with the name in a 15-character column; its first 15
            // characters, trimmed, give the name.
            names.push_back(form.FileList->item(row)->text().left(15).trimmed().toStdString());
        }
        return names;
    }
    // -1 for a name that is not listed, which tests assert against before using the row.
    int Row(const std::string& name) const {
        const std::vector<std::string> names = Listed();
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : int(it - names.begin());
    }
    QListWidgetItem* FolderItem(const std::string& path) const {
        for (int row = 0; row < form.DirList->count(); ++row) {
            QListWidgetItem* item = form.DirList->item(row);
            // Folder items carry their full path as bytes under Qt::UserRole, which is matched
            // here rather than the indented display text.
            if (item->data(Qt::UserRole).toByteArray().toStdString() == path) {
                return item;
            }
        }
        return nullptr;
    }

    struct Outcome {
        bool accepted;
        bool leftOpen;
    };
    // One use of the chooser, with act run while it is shown. A chooser that act leaves open
    // is cancelled, so that no test can hang.
    Outcome Use(const std::string& purpose, std::int32_t mode, std::string& path,
                const std::function<void()>& act) {
        bool leftOpen = false;
        // The zero timer fires inside ShowFileDialog while the chooser is shown, so act sees it
        // open; ShowFileDialog returns once it closes.
        QTimer::singleShot(0, &form, [&] {
            act();
            leftOpen = form.isVisible();
            if (leftOpen) {
                form.FileCancel_Click();
            }
        });
        const bool accepted = form.ShowFileDialog(purpose, mode, path);
        EXPECT_FALSE(form.isVisible());
        return {accepted, leftOpen};
    }

    TempDir folder;
    FoliantCode doc;
    ScriptedUi ui;
    // Declared after doc and ui, which it is given, so the language builds those before it and
    // destroys them after it.
    FileForm form{doc, ui};
};

TEST_F(ChooserTest, LayoutInPixels) {
    // A fixed 530 by 270 window: minimum equals maximum, with no minimize or maximize button but a
    // close box.
    EXPECT_EQ(form.size(), QSize(530, 270));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.Label1->pos(), QPoint(15, 15));
    // Each widget's geometry in pixels within the form.
    const std::pair<QWidget*, QRect> placed[] = {
        {form.FileName, {75, 12, 172, 22}},    {form.FileOk, {435, 9, 85, 25}},
        {form.FileCancel, {435, 51, 85, 25}},  {form.TitleLabel, {24, 48, 343, 13}},
        {form.FileList, {15, 66, 355, 154}},   {form.DirList, {384, 99, 136, 156}},
        {form.FilterList, {15, 231, 124, 21}}, {form.Full_Filename, {288, 15, 106, 19}},
    };
    for (const auto& [widget, rect] : placed) {
        EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
    }
    // Object names are checked too, DriveList included, which exists though it is hidden.
    const std::pair<QObject*, const char*> named[] = {
        {form.Label1, "Label1"},
        {form.FileName, "FileName"},
        {form.Full_Filename, "Full_Filename"},
        {form.FileOk, "FileOk"},
        {form.FileCancel, "FileCancel"},
        {form.TitleLabel, "TitleLabel"},
        {form.FileList, "FileList"},
        {form.DirList, "DirList"},
        {form.FilterList, "FilterList"},
        {form.DriveList, "DriveList"},
    };
    for (const auto& [object, name] : named) {
        EXPECT_EQ(object->objectName(), name);
    }
}

TEST_F(ChooserTest, FirstState) {
    EXPECT_EQ(form.windowTitle(), "Foliant - Load/Save");
    EXPECT_EQ(form.Label1->text(), "Filename:");
    EXPECT_EQ(form.FileOk->text(), "Ok");
    EXPECT_EQ(form.FileCancel->text(), "Cancel");
    EXPECT_TRUE(form.FileOk->isDefault());
    // The casts give the braced list a single element type.
    for (QWidget* bold :
         {static_cast<QWidget*>(form.Label1), static_cast<QWidget*>(form.FileOk),
          static_cast<QWidget*>(form.FileCancel), static_cast<QWidget*>(form.TitleLabel)}) {
        EXPECT_TRUE(bold->font().bold());
        EXPECT_DOUBLE_EQ(bold->font().pointSizeF(), 8.25);
    }
    EXPECT_EQ(form.TitleLabel->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(form.TitleLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(form.TitleLabel->text().isEmpty());
    // Either the font asks for fixed pitch or the font actually resolved is fixed pitch, so the
    // listing's columns line up.
    EXPECT_TRUE(form.FileList->font().fixedPitch() ||
                QFontInfo(form.FileList->font()).fixedPitch());
    EXPECT_FALSE(form.FileList->isSortingEnabled());
    EXPECT_EQ(form.FileName->maxLength(), 24);
    EXPECT_TRUE(form.FileName->text().isEmpty());
    EXPECT_TRUE(form.Full_Filename->isHidden());
    EXPECT_TRUE(form.Full_Filename->text().isEmpty());
    EXPECT_TRUE(form.DriveList->isHidden());
    EXPECT_FALSE(form.FilterList->isEditable());
    ASSERT_EQ(form.FilterList->count(), 2);
    EXPECT_EQ(form.FilterList->itemText(0), "*.txt");
    EXPECT_EQ(form.FilterList->itemText(1), "*.*");
    // No filter chosen at first, and the folder starts as the process's working directory.
    EXPECT_EQ(form.FilterList->currentIndex(), -1);
    EXPECT_EQ(form.DirPath(), fs::current_path().string());
}

TEST_F(ChooserTest, TypingANameAndPressingEnterAccepts) {
    // File("") is the folder with a trailing slash, a path with no file name.
    std::string path = File("");
    const Outcome outcome = Use("Save Book", kConfirmOverwrite, path, [&] {
        EXPECT_EQ(form.windowTitle(), "Foliant - Save Book");
        // Focus is checked only once the window is active, since keys go to the focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(QApplication::focusWidget(), form.FileName);
        QTest::keyClicks(QApplication::focusWidget(), "new.txt");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(path, File("new.txt"));
    EXPECT_FALSE(doc.DialogCancelled);
    // The chooser records on the document that it was not cancelled and which mode it ran in.
    EXPECT_EQ(doc.DialogMode, kConfirmOverwrite);
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ChooserTest, StartingPathSetsFolderAndName) {
    fs::create_directory(File("sub"));
    struct Case {
        std::string path;
        std::string folder; // where the directory selector is afterwards
        QString name;
    };
    // A bare name keeps the current folder and a path moves to the path's folder. A path into a
    // missing folder leaves the folder as it was but still takes the name.
    const Case cases[] = {
        {"book.txt", Dir(), "book.txt"},
        {"", Dir(), ""},
        {File("sub/a.txt"), File("sub"), "a.txt"},
        {File(""), Dir(), ""},
        {"/no-such-folder-for-foliant/a.txt", Dir(), "a.txt"}, // stays, and goes on
    };
    for (const Case& c : cases) {
        // Each case starts from the same folder with the cancelled flag set, so PrepareDialog must
        // set both again.
        form.SetDirPath(Dir());
        doc.DialogCancelled = true;
        form.PrepareDialog("Load Book", kMustExist, c.path);
        EXPECT_EQ(form.DirPath(), c.folder) << c.path;
        EXPECT_EQ(form.FileName->text(), c.name) << c.path;
        EXPECT_EQ(form.windowTitle(), "Foliant - Load Book");
        EXPECT_FALSE(doc.DialogCancelled);
        EXPECT_EQ(doc.DialogMode, kMustExist);
    }
}

TEST_F(ChooserTest, DirectoryPathsAreKeptNormal) {
    fs::create_directory(File("sub"));
    // Trailing slashes, "." and ".." are normalized away; a missing folder sends the selector to
    // the root.
    const std::pair<std::string, std::string> cases[] = {
        {File("sub/"), File("sub")}, {File("sub/../sub/./"), File("sub")}, {"/", "/"},
        {File("missing"), "/"}, // a folder that is not there leaves the selector
        {File("sub"), File("sub")},
    };
    for (const auto& [given, expected] : cases) {
        form.SetDirPath(given);
        EXPECT_EQ(form.DirPath(), expected) << given;
    }
}

TEST_F(ChooserTest, SelectingAnEntryShowsItsNameAndTitle) {
    Book("book.txt", "My Book");
    // Per the cases below, the first title is listed but called no book, and the second is
    // reported as a load error.
    Book("xtitle.txt", "x         rest");
    Book("etitle.txt", "E         ");
    WriteFile(File("short.txt"), "too short");
    form.PrepareDialog("Load Book", kMustExist, File(""));

    struct Case {
        std::string name;
        QString title;
    };
    const Case cases[] = {
        {"book.txt", QString::fromStdString(Padded("My Book", kTitleColumn, ' '))},
        {"short.txt", "Not a TW Book Format"},
        {"xtitle.txt", "Not a TW Book Format"},
        {"etitle.txt", "Error loading file!"},
    };
    for (const Case& c : cases) {
        const int row = Row(c.name);
        ASSERT_GE(row, 0) << c.name;
        form.FileList->setCurrentRow(row);
        // Selecting a row copies its name into the name box, padded to kNameColumn.
        EXPECT_EQ(form.FileName->text().toStdString(), Padded(c.name, kNameColumn, ' '));
        EXPECT_EQ(form.TitleLabel->text(), c.title) << c.name;
    }
    // The list itself shows the title that the label calls no book.
    EXPECT_TRUE(
        form.FileList->item(Row("xtitle.txt"))->text().mid(15).startsWith("x         rest"));

    // A new use and a refill keep the label; only a selection changes it.
    form.FileList->setCurrentRow(Row("book.txt"));
    const QString shown = form.TitleLabel->text();
    form.PrepareDialog("Save Book", kConfirmOverwrite, "other.txt");
    EXPECT_EQ(form.TitleLabel->text(), shown);
    form.FileList->setCurrentRow(Row("short.txt"));
    // Selecting again and then clearing the selection leaves no current entry, so the label
    // empties.
    form.FileList->clearSelection();
    EXPECT_TRUE(form.TitleLabel->text().isEmpty());
}

TEST_F(ChooserTest, AcceptedNamesAreTrimmedAndKeepTheirRealBytes) {
    Book("Book.TXT", "Mixed case");
    Book("\xE9t\xE9.txt", "Not UTF-8"); // Windows-1252 bytes, listed as their characters
    form.PrepareDialog("Load Book", kMustExist, File(""));

    // The list shows DisplayName of each real name, but accepting returns the name's real bytes,
    // such as 0xE9 rather than its UTF-8 form.
    for (const std::string real : {"Book.TXT", "\xE9t\xE9.txt"}) {
        std::string path = "unchanged";
        form.FileList->setCurrentRow(Row(DisplayName(real)));
        ASSERT_GE(form.FileList->currentRow(), 0) << real;
        EXPECT_TRUE(form.AcceptFileName());
        EXPECT_TRUE(form.FinishDialog(path));
        EXPECT_EQ(path, File(real));
    }
    // Spaces around a typed name are trimmed before the full path is built into Full_Filename.
    form.FileName->setText("  Book.TXT  ");
    EXPECT_TRUE(form.AcceptFileName());
    EXPECT_EQ(form.Full_Filename->text().toStdString(), File("Book.TXT"));
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ChooserTest, StartingNameComesBackWhole) {
    const std::string names[] = {
        "\xE9t\xE9.txt",                         // not UTF-8
        "a-book-name-longer-than-the-limit.txt", // the name box's limit is for typing
    };
    // A starting name comes back as given, even when it is not UTF-8 or is longer than the 24
    // characters the box allows for typing.
    for (const std::string& name : names) {
        std::string path = File(name);
        form.PrepareDialog("Save Book", kConfirmOverwrite, path);
        form.FileOk_Click();
        EXPECT_TRUE(form.FinishDialog(path));
        EXPECT_EQ(path, File(name));
    }
    form.FileName->clear();
    // Typing thirty characters keeps only the first 24, the box's maxLength.
    QTest::keyClicks(form.FileName, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(form.FileName->text(), "abcdefghijklmnopqrstuvwx");
}

TEST_F(ChooserTest, LoadingAMissingFileIsRefused) {
    Book("book.txt", "There");
    std::string path = File("missing.txt");
    const Outcome outcome = Use("Load Book", kMustExist, path, [&] {
        // Ok on a missing file under kMustExist shows one warning and keeps the chooser open with
        // the name unchanged.
        form.FileOk->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Full_Filename->text().toStdString(), File("missing.txt"));
        EXPECT_EQ(form.FileName->text(), "missing.txt");
        form.FileName->setText("book.txt");
        form.FileOk->click();
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(path, File("book.txt"));
    // One warning only, with CR LF between its two lines.
    EXPECT_EQ(ui.prompts, std::vector<Prompt>{ScriptedUi::Message(
                              "Error: Cannot open file '" + File("missing.txt") +
                                  "'!\r\nThe file either doesn't exist or it couldn't be opened.",
                              Buttons::Ok, Icon::Warning, "File Error")});
}

TEST_F(ChooserTest, SavingOverAFileAsksFirst) {
    Book("book.txt", "There");
    const Prompt question =
        ScriptedUi::Message("File '" + File("book.txt") + "' already exists, OverWrite [Y/N]?",
                            Buttons::YesNo, Icon::Question, "Warning: File Exists");
    // The first overwrite question is answered No and the second Yes; TearDown checks both were
    // used.
    ui.answers = {Answer::No, Answer::Yes};
    std::string path = File("book.txt");
    const Outcome outcome = Use("Save Book", kConfirmOverwrite, path, [&] {
        form.FileOk->click();
        EXPECT_TRUE(form.isVisible()); // No keeps it open, the name box as it was
        EXPECT_EQ(form.FileName->text(), "book.txt");
        EXPECT_EQ(ui.prompts, std::vector<Prompt>{question});
        form.FileOk->click();
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(path, File("book.txt"));
    EXPECT_EQ(ui.prompts, (std::vector<Prompt>{question, question}));
}

TEST_F(ChooserTest, SavingWithAnEmptyNameGivesTheFolder) {
    std::string path = File("");
    form.PrepareDialog("Save Book", kConfirmOverwrite, path);
    // Ok with an empty name under kConfirmOverwrite asks nothing and gives the folder with a
    // trailing separator.
    form.FileOk_Click();
    EXPECT_TRUE(form.FinishDialog(path));
    EXPECT_EQ(path, Dir() + "/");
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ChooserTest, EveryWayOfCancellingLeavesThePath) {
    Book("book.txt", "There");
    // Cancel, Escape in the name box and the close box must each cancel, even after a selection
    // and typing changed the name.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [&] { form.FileCancel->click(); }},
        {"Escape", [&] { QTest::keyClick(form.FileName, Qt::Key_Escape); }},
        {"close box", [&] { form.close(); }},
    };
    for (const auto& [way, cancel] : ways) {
        std::string path = File("start.txt");
        const Outcome outcome = Use("Load Book", kMustExist, path, [&] {
            form.FileList->setCurrentRow(Row("book.txt"));
            QTest::keyClicks(form.FileName, "typed");
            cancel();
        });
        EXPECT_FALSE(outcome.accepted) << way;
        EXPECT_FALSE(outcome.leftOpen) << way;
        EXPECT_TRUE(doc.DialogCancelled) << way;
        EXPECT_EQ(path, File("start.txt")) << way;
    }
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ChooserTest, DoubleClickOrEnterInTheListAcceptsTheEntry) {
    Book("a.txt", "First");
    Book("b.txt", "Second");
    std::string path = File("");
    Outcome outcome = Use("Load Book", kMustExist, path,
                          [&] { DoubleClick(form.FileList, form.FileList->item(Row("b.txt"))); });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(path, File("b.txt"));

    outcome = Use("Load Book", kMustExist, path, [&] {
        // Enter with the list focused accepts the current entry as Ok would.
        form.FileList->setFocus();
        form.FileList->setCurrentRow(Row("a.txt"));
        QTest::keyClick(form.FileList, Qt::Key_Return);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(path, File("a.txt"));
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ChooserTest, FilterChoiceRefillsTheList) {
    for (const char* name : {"a.txt", "b.dat"}) {
        WriteFile(File(name), "x");
    }
    form.PrepareDialog("Load Book", kMustExist, File(""));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.txt", "b.dat"})); // "*.*" at first
    // Changing the filter refills the list at once: "*.txt" drops b.dat and "*.*" brings it back.
    form.FilterList->setCurrentIndex(0);
    EXPECT_EQ(Listed(), std::vector<std::string>{"a.txt"});
    form.FilterList->setCurrentIndex(1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.txt", "b.dat"}));
}

TEST_F(ChooserTest, WalkingIntoASubfolderAndBackUp) {
    fs::create_directory(File("sub"));
    fs::create_directory(File(".hidden"));
    WriteFile(File("sub/inner.txt"), "x");
    WriteFile(File("top.txt"), "x");
    std::string path = File("");
    const Outcome outcome = Use("Load Book", kMustExist, path, [&] {
        EXPECT_EQ(Listed(), std::vector<std::string>{"top.txt"});
        EXPECT_EQ(FolderItem(File(".hidden")), nullptr);
        QListWidgetItem* here = FolderItem(Dir());
        QListWidgetItem* sub = FolderItem(File("sub"));
        ASSERT_NE(here, nullptr);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(form.DirList->currentItem(), here);
        EXPECT_EQ(sub->text().trimmed(), "sub");
        // The subfolder's name starts further right than the current folder's, so it shows
        // indented beneath it.
        EXPECT_GT(sub->text().indexOf('s'), here->text().indexOf(here->text().trimmed()));

        // Double-clicking a folder enters it and lists its files.
        DoubleClick(form.DirList, sub);
        EXPECT_EQ(form.DirPath(), File("sub"));
        EXPECT_EQ(Listed(), std::vector<std::string>{"inner.txt"});

        form.DirList->setFocus();
        form.DirList->setCurrentItem(FolderItem(Dir()));
        // Enter on the parent item walks back up and lists its files again.
        QTest::keyClick(form.DirList, Qt::Key_Return);
        EXPECT_EQ(form.DirPath(), Dir());
        EXPECT_EQ(Listed(), std::vector<std::string>{"top.txt"});
        EXPECT_TRUE(form.isVisible()); // Enter in the folders does not press Ok
        // Cancelled here, so Use finds the chooser closed and leftOpen stays false.
        form.FileCancel->click();
    });
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_TRUE(ui.prompts.empty());
}

} // namespace
} // namespace foliant
