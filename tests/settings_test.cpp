/*
 * Tests for the recent-files list and the settings file that stores it. ParseSettingsLine splits
 * one line into key, value and comment and flags OldFile entries. AddRecentFile pushes a path to
 * the front of a four-slot list and refreshes the menu through RecentMenu. ReadSettings loads the
 * entries from a file in a folder, and WriteSettings rewrites them in place through a temporary
 * file while keeping every other line. FakeMenu records the menu calls, and the fixture gives each
 * test a new folder, document and menu.
 */
#include "settings/RecentFiles.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foliant {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// The four menu items as the main window holds them: hidden at start with placeholder captions.
class FakeMenu : public RecentMenu {
public:
    // Showing replaces the caption and makes the item visible; calls counts every show and hide,
    // so tests can check that each item was touched.
    void ShowRecentItem(int n, const std::string& caption) override {
        Item(n) = {caption, true};
        ++calls;
    }
    void HideRecentItem(int n) override {
        Item(n).visible = false;
        ++calls;
    }

    // The captions of the visible items in menu order, "|" between them.
    std::string Shown() const {
        std::string out;
        for (const auto& item : items) {
            if (item.visible) {
                out += (out.empty() ? "" : "|") + item.caption;
            }
        }
        return out;
    }

    struct MenuItem {
        std::string caption;
        bool visible = false;
    };
    // All four items start hidden with placeholder captions, so an item that is never shown keeps
    // its placeholder.
    std::array<MenuItem, 4> items{{{"OldFile1"}, {"OldFile2"}, {"OldFile3"}, {"OldFile4"}}};
    int calls = 0;

private:
    // Item numbers run from 1 to 4; a number outside that range fails the test, and at() throws
    // instead of writing past the array.
    MenuItem& Item(int n) {
        EXPECT_TRUE(n >= 1 && n <= 4) << n;
        return items.at(std::size_t(n - 1));
    }
};

// The list's valid entries, newest first, "|" between them.
std::string List(const FoliantCode& doc) {
    std::string out;
    // Only the first RecentCount slots are read; later slots are ignored.
    for (int i = 0; i < doc.RecentCount; ++i) {
        out += (i == 0 ? "" : "|") + doc.RecentFiles[std::size_t(i)];
    }
    return out;
}

// A document whose list holds these entries, given oldest first as Load would push them.
FoliantCode WithList(std::initializer_list<std::string> oldestFirst) {
    // Each push lands in front, so {"a", "b", "c"} leaves the list as "c|b|a"; the local menu is
    // thrown away.
    FoliantCode doc;
    FakeMenu menu;
    for (const auto& path : oldestFirst) {
        AddRecentFile(doc, menu, path);
    }
    return doc;
}

TEST(SettingsLine, TakesLinesApart) {
    struct Case {
        std::string_view line;
        std::string_view key, value, comment;
        bool isOldFile;
    };
    // The key is lowercased only when an '=' is present, and only spaces are trimmed, so a tab
    // stays in the key and stops the OldFile match. The first '=' splits, so later '=' belong to
    // the value, but any ';' starts the comment. Without '=', a line is an entry only when it
    // reads exactly "oldfile", apart from trailing spaces or a comment.
    const Case cases[] = {
        {"OldFile = /books/a.bk", "oldfile", "/books/a.bk", "", true},
        {"  OLDFILE=x  ", "oldfile", "x", "", true},
        {"oLdFiLe   =    x y  ;  note  ", "oldfile", "x y", ";  note", true},
        {"OldFile = a=b", "oldfile", "a=b", "", true},
        {"OldFile = a;b=c", "oldfile", "a", ";b=c", true},
        {"OldFile =", "oldfile", "", "", true},
        {"oldfile", "oldfile", "", "", true},
        {"oldfile   ; c", "oldfile", "", "; c", true},
        {"OldFile", "OldFile", "", "", false},
        {"\tOldFile = x", "\toldfile", "x", "", false},
        {"OldFile\t= x", "oldfile\t", "x", "", false},
        {"Old File = x", "old file", "x", "", false},
        {"Colour = Red Blue", "colour", "Red Blue", "", false},
        {"=x", "", "x", "", false},
        {"  ; only a comment", "", "", "; only a comment", false},
        {"", "", "", "", false},
    };
    for (const auto& c : cases) {
        const SettingsLine parsed = ParseSettingsLine(c.line);
        EXPECT_EQ(parsed.key, c.key) << '"' << c.line << '"';
        EXPECT_EQ(parsed.value, c.value) << '"' << c.line << '"';
        EXPECT_EQ(parsed.comment, c.comment) << '"' << c.line << '"';
        EXPECT_EQ(parsed.isOldFile, c.isOldFile) << '"' << c.line << '"';
    }
}

TEST(RecentFiles, CaptionDoublesAmpersands) {
    // Every '&' in the path is doubled, which is how a menu caption shows a literal ampersand,
    // while the leading "&n" marks the digit.
    EXPECT_EQ(RecentCaption(1, "/books/a.bk"), "&1 /books/a.bk");
    EXPECT_EQ(RecentCaption(2, "/R&D/a&b.bk"), "&2 /R&&D/a&&b.bk");
    EXPECT_EQ(RecentCaption(4, "&&"), "&4 &&&&");
    EXPECT_EQ(RecentCaption(3, ""), "&3 ");
}

TEST(RecentFiles, PushesInFrontAndRefreshesEveryItem) {
    FoliantCode doc;
    FakeMenu menu;
    AddRecentFile(doc, menu, "a");
    // One push refreshes all four items, one call each, hiding the three that hold nothing.
    EXPECT_EQ(menu.calls, 4);
    EXPECT_EQ(doc.RecentCount, 1);
    EXPECT_EQ(menu.Shown(), "&1 a");
    // Hiding leaves the caption alone; only showing replaces it.
    EXPECT_EQ(menu.items[1].caption, "OldFile2");

    // The same book twice stands in the list twice.
    AddRecentFile(doc, menu, "a");
    EXPECT_EQ(List(doc), "a|a");
    EXPECT_EQ(menu.Shown(), "&1 a|&2 a");

    AddRecentFile(doc, menu, "b");
    AddRecentFile(doc, menu, "c");
    EXPECT_EQ(menu.Shown(), "&1 c|&2 b|&3 a|&4 a");
    // A fifth push drops the oldest; the count stays at four.
    AddRecentFile(doc, menu, "d&e");
    EXPECT_EQ(doc.RecentCount, 4);
    EXPECT_EQ(List(doc), "d&e|c|b|a");
    EXPECT_EQ(menu.Shown(), "&1 d&&e|&2 c|&3 b|&4 a");
    // Five pushes of four calls each make 20.
    EXPECT_EQ(menu.calls, 20);
}

class SettingsFileTest : public ::testing::Test {
protected:
    std::string Folder() const { return dir.Path().string(); }
    std::string Ini() const { return dir.File("foliant.ini"); }

    // The file name is passed apart from the folder, and the folder may come with or without its
    // trailing '/'.
    void Read() { ReadSettings(doc, menu, Folder(), "foliant.ini"); }
    void Write() { WriteSettings(doc, Folder(), "foliant.ini"); }

    test::TempDir dir;
    FoliantCode doc;
    FakeMenu menu;
};

TEST_F(SettingsFileTest, WithoutAFileTheListStaysEmptyAndExitCreatesOne) {
    Read();
    // Without a file the menu is never called, so it keeps its start state.
    EXPECT_EQ(doc.RecentCount, 0);
    EXPECT_EQ(menu.calls, 0);
    EXPECT_EQ(menu.Shown(), "");

    // The folder given with its separator works the same.
    WriteSettings(WithList({"/a.bk", "/b.bk", "/c.bk"}), Folder() + "/", "foliant.ini");
    // A new file gets one unpadded "OldFile = path" line per entry, oldest first, each ending in
    // CR LF.
    EXPECT_EQ(ReadFile(Ini()), "OldFile = /a.bk\r\nOldFile = /b.bk\r\nOldFile = /c.bk\r\n");
    EXPECT_EQ(dir.Listing(), "foliant.ini");
    Read();
    // Reading pushes entries in file order, so the last line in the file ends up first.
    EXPECT_EQ(List(doc), "/c.bk|/b.bk|/a.bk");
    EXPECT_EQ(menu.Shown(), "&1 /c.bk|&2 /b.bk|&3 /a.bk");
}

TEST_F(SettingsFileTest, SixEntriesLoadTheLastFourAndRewriteIntoTheFirstPlaces) {
    WriteFile(Ini(), "[Foliant]\r\n"
                     "OldFile = A\r\n"
                     "  ; a comment line  \r\n"
                     "\r\n"
                     "oldfile=B   ;  first\r\n"
                     "   Colour = red   \r\n"
                     "OLDFILE = C\r\n"
                     "OldFile = D\r\n"
                     "OldFile =  E ;x\r\n"
                     "OldFile = F\r\n"
                     "\tTrailer = 1 \r\n");
    // Six entries load A to F in turn, but four slots keep only the last four, with F newest.
    Read();
    EXPECT_EQ(List(doc), "F|E|D|C");
    EXPECT_EQ(menu.Shown(), "&1 F|&2 E|&3 D|&4 C");

    // The first four entry lines get C, D, E, F, oldest first, in the normalised form "OldFile =
    // value" plus five spaces plus that line's own comment. The last two entry lines, including
    // E's ";x", are dropped, and all other lines stay as they were.
    Write();
    EXPECT_EQ(ReadFile(Ini()), "[Foliant]\r\n"
                               "OldFile = C     \r\n"
                               "  ; a comment line  \r\n"
                               "\r\n"
                               "OldFile = D     ;  first\r\n"
                               "   Colour = red   \r\n"
                               "OldFile = E     \r\n"
                               "OldFile = F     \r\n"
                               "\tTrailer = 1 \r\n");
    EXPECT_EQ(dir.Listing(), "foliant.ini");
}

TEST_F(SettingsFileTest, LeftOverEntriesAreAppendedNewestLast) {
    WriteFile(Ini(), "X = 1\r\nOldFile = old   ; keep me\r\nY = 2\r\n");
    // Three entries meet one entry line: "a" fills it and keeps "; keep me", and "b" and "c" are
    // added at the end, unpadded and oldest first.
    WriteSettings(WithList({"a", "b", "c"}), Folder(), "foliant.ini");
    EXPECT_EQ(ReadFile(Ini()),
              "X = 1\r\nOldFile = a     ; keep me\r\nY = 2\r\nOldFile = b\r\nOldFile = c\r\n");
}

TEST_F(SettingsFileTest, EmptyListDropsEveryEntryLine) {
    WriteFile(Ini(), "OldFile = a\r\nX = 1\r\noldfile\r\n\r\nOldFile = b ; c\r\n");
    // With an empty list every entry line goes, even the bare and commented ones, while other
    // lines and blank lines stay.
    Write();
    EXPECT_EQ(ReadFile(Ini()), "X = 1\r\n\r\n");
}

TEST_F(SettingsFileTest, OnlyLowerCaseOldFileCountsWithoutEquals) {
    WriteFile(Ini(), "oldfile\r\nOldFile\r\nOLDFILE\r\nOldFile = x\r\n");
    Read();
    // The bare lowercase line gives an empty entry, which is shown as "&2 "; the mixed-case bare
    // lines are not entries.
    EXPECT_EQ(List(doc), "x|");
    EXPECT_EQ(menu.Shown(), "&1 x|&2 ");
    Write();
    // The bare line now holds an entry slot, so it is rewritten in full form with the empty value
    // and the padding.
    EXPECT_EQ(ReadFile(Ini()), "OldFile =      \r\nOldFile\r\nOLDFILE\r\nOldFile = x     \r\n");
}

TEST_F(SettingsFileTest, SemicolonCutsAPathButEqualsDoesNot) {
    // Values are written as they are, so a ';' in a path reads back as a comment and "/x;y.bk"
    // shrinks to "/x", while "/a=b.bk" survives because only the first '=' splits.
    WriteSettings(WithList({"/x;y.bk", "/a=b.bk", ""}), Folder(), "foliant.ini");
    EXPECT_EQ(ReadFile(Ini()), "OldFile = /x;y.bk\r\nOldFile = /a=b.bk\r\nOldFile = \r\n");
    Read();
    EXPECT_EQ(List(doc), "|/a=b.bk|/x");
    EXPECT_EQ(menu.Shown(), "&1 |&2 /a=b.bk|&3 /x");
}

TEST_F(SettingsFileTest, HandEditedLineEndsAreReadAndWrittenBackAsCrLf) {
    // LF alone ends a line, a CR inside a line is kept, the last line needs no line end.
    WriteFile(Ini(), "OldFile = a\nKeep = x\ry\r\n\r\nOldFile = b\r\nlast line");
    Read();
    EXPECT_EQ(List(doc), "b|a");
    // Entry lines gain the padding, and every line, including the unterminated last one and the
    // one holding a lone CR, ends in CR LF.
    Write();
    EXPECT_EQ(ReadFile(Ini()),
              "OldFile = a     \r\nKeep = x\ry\r\n\r\nOldFile = b     \r\nlast line\r\n");
}

TEST_F(SettingsFileTest, ManyLinesAndLongLinesPassThrough) {
    std::string content;
    // Ten thousand lines and two lines of 1 MiB each check that nothing cuts long files or long
    // lines; the rewrite changes only the padding on the entry line.
    for (int i = 0; i < 10000; ++i) {
        content += "Line" + std::to_string(i) + " = " + std::to_string(i * 7) + "\r\n";
    }
    content += std::string(1 << 20, 'x') + "\r\n";
    content += "OldFile = " + std::string(1 << 20, 'p') + "\r\n";
    WriteFile(Ini(), content);
    Read();
    ASSERT_EQ(doc.RecentCount, 1);
    EXPECT_EQ(doc.RecentFiles[0].size(), std::size_t(1) << 20);
    Write();
    EXPECT_EQ(ReadFile(Ini()), content.substr(0, content.size() - 2) + "     \r\n");
}

TEST_F(SettingsFileTest, RewriteKeepsPermissionsAndReusesAStaleTemporaryFile) {
    // A stale foliant.tin with mode 0600 does not stop the rewrite, and the result takes the 0640
    // of the old settings file rather than the temporary file's mode.
    WriteFile(Ini(), "OldFile = a\r\n");
    fs::permissions(Ini(), fs::perms(0640));
    WriteFile(dir.File("foliant.tin"), "left over from a crash");
    fs::permissions(dir.File("foliant.tin"), fs::perms(0600));
    WriteSettings(WithList({"b"}), Folder(), "foliant.ini");
    EXPECT_EQ(ReadFile(Ini()), "OldFile = b     \r\n");
    EXPECT_EQ(fs::status(Ini()).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(dir.Listing(), "foliant.ini");
}

TEST_F(SettingsFileTest, FailedRewriteLeavesEverythingAsItWas) {
    // One list is built once and reused for each failing case.
    const FoliantCode list = WithList({"new"});

    // The folder is missing: nothing is created anywhere.
    WriteSettings(list, dir.File("missing"), "foliant.ini");
    // A missing folder leaves the test folder empty, with no stray temporary file.
    EXPECT_EQ(dir.Listing(), "");

    // The settings name is a folder: the rename fails and the temporary file goes again.
    fs::create_directory(dir.File("foliant.ini"));
    WriteFile(dir.File("foliant.ini/inside"), "kept");
    Write();
    EXPECT_EQ(dir.Listing(), "foliant.ini");
    EXPECT_EQ(ReadFile(dir.File("foliant.ini/inside")), "kept");
    // This clears the folder so that the next case starts with a plain file.
    fs::remove_all(Ini());

    // The temporary name is taken by a folder: the old file stays byte for byte.
    const std::string old = "OldFile = old ; c\r\nX = 1\n";
    WriteFile(Ini(), old);
    // The old file keeps even its LF ending and comment byte for byte, and the folder in the way
    // stays empty.
    fs::create_directory(dir.File("foliant.tin"));
    WriteSettings(list, Folder(), "foliant.ini");
    EXPECT_EQ(ReadFile(Ini()), old);
    EXPECT_EQ(dir.Listing(), "foliant.ini foliant.tin");
    EXPECT_TRUE(fs::is_empty(dir.File("foliant.tin")));
}

TEST_F(SettingsFileTest, TheTemporaryNameAsSettingsNameLosesNothing) {
    WriteFile(dir.File("foliant.tin"), "OldFile = a\r\n");
    // Here the settings name is the temporary name itself, and the file keeps its old content.
    WriteSettings(WithList({"b"}), Folder(), "foliant.tin");
    EXPECT_EQ(ReadFile(dir.File("foliant.tin")), "OldFile = a\r\n");
}

TEST_F(SettingsFileTest, PermissionBitsDecide) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    // A read-only settings file is left as it is.
    WriteFile(Ini(), "OldFile = a\r\n");
    // A read-only file is skipped, and no temporary file is left behind.
    fs::permissions(Ini(), fs::perms(0444));
    WriteSettings(WithList({"b"}), Folder(), "foliant.ini");
    EXPECT_EQ(ReadFile(Ini()), "OldFile = a\r\n");
    EXPECT_EQ(dir.Listing(), "foliant.ini");

    // One that cannot be read counts as missing, when loading and when rewriting.
    fs::permissions(Ini(), fs::perms(0200));
    // With mode 0200 the file cannot be read, so loading finds nothing.
    Read();
    EXPECT_EQ(doc.RecentCount, 0);
    // Because the old file could not be read, the rewrite starts from nothing, so the old line is
    // gone and the new one is unpadded.
    WriteSettings(WithList({"b"}), Folder(), "foliant.ini");
    // Read access is given back only so that the result can be checked.
    fs::permissions(Ini(), fs::perms(0600));
    EXPECT_EQ(ReadFile(Ini()), "OldFile = b\r\n");

    // A folder that cannot be written changes nothing.
    fs::permissions(dir.Path(), fs::perms(0500));
    WriteSettings(WithList({"c"}), Folder(), "foliant.ini");
    // The mode is given back before the checks, so a failing check cannot leave the folder
    // unwritable.
    fs::permissions(dir.Path(), fs::perms(0700));
    EXPECT_EQ(ReadFile(Ini()), "OldFile = b\r\n");
    EXPECT_EQ(dir.Listing(), "foliant.ini");
}

} // namespace
} // namespace foliant
