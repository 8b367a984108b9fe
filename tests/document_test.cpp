/*
 * Checks the book document: resetting to a new book, fixed-length header fields, and the byte
 * layout written by save and read by load. The fixture connects a memory text area to the document
 * so that each text change reaches BookText_Change, adds the standard codes, and starts from a
 * reset, unmodified book. SaveText and LoadBytes go through real files in a temporary folder, so
 * each round trip exercises both the encoder and the file I/O. The failure tests require that a
 * failed load or save leaves the document, its Modified flag and the files on disk as they were.
 */
#include "core/BookFile.h"
#include "core/FoliantCode.h"
#include "support/BookBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace foliant {
namespace {

using test::Bytes;
using test::MakeBookFile;
using test::ReadFile;
using test::WriteFile;

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Editing the area must reach the document, otherwise Modified would never be set by
        // typing or by loads.
        area.Changed = [this] { doc.BookText_Change(); };
        AddStandardCodes(doc.CodeTable);
        doc.AttachTextArea(area);
        // ResetBook empties the text, which fires Changed and sets Modified, so the flag is
        // cleared afterwards to start each test from a clean book.
        doc.ResetBook();
        doc.Modified = false;
    }
    std::string SaveText(const std::string& text) {
        area.SetText(text);
        EXPECT_TRUE(doc.SaveBookFile(dir.File("out.txt"))) << doc.ErrorDescription;
        return ReadFile(dir.File("out.txt"));
    }
    std::string LoadBytes(const std::string& file) {
        WriteFile(dir.File("in.txt"), file);
        EXPECT_TRUE(doc.LoadBookFile(dir.File("in.txt"))) << doc.ErrorDescription;
        return area.Text();
    }

    test::TempDir dir;
    MemoryTextArea area;
    FoliantCode doc;
};

TEST_F(DocumentTest, ResetBookGivesTheNewBook) {
    area.SetText("some text");
    doc.CurrentFile = "/books/a.txt";
    doc.FindPos = 9;
    doc.FindText = "x";
    doc.PageCount = 5;
    doc.Modified = false;
    doc.ResetBook();
    // The default title is padded with spaces to 64 bytes (24 + 40), and the author to 160 bytes
    // (26 + 134).
    EXPECT_EQ(doc.BookHeader.Title.Str(), "The Dubious Tale of Null" + std::string(40, ' '));
    EXPECT_EQ(doc.BookHeader.Author.Str(), "No one of great importance" + std::string(134, ' '));
    EXPECT_EQ(doc.BookHeader.Price, 400);
    EXPECT_EQ(doc.BookHeader.Unknown1, 1);
    EXPECT_EQ(doc.BookHeader.Unknown2, 1234);
    EXPECT_EQ(doc.BookHeader.Unknown3, 2345);
    EXPECT_EQ(doc.CurrentFile, "");
    EXPECT_EQ(doc.FindPos, 1);
    EXPECT_EQ(area.Text(), "");
    // Untouched by a reset: the search text and the page count; the emptied text marks a change.
    EXPECT_EQ(doc.FindText, "x");
    EXPECT_EQ(doc.PageCount, 5);
    EXPECT_TRUE(doc.Modified);
}

TEST_F(DocumentTest, FixedLengthFields) {
    // FixedText pads short input with spaces and truncates long input to its size: 5 + 59 = 64
    // characters, and 70 'x' become 64.
    FixedText<64> title("short");
    EXPECT_EQ(title.Str(), "short" + std::string(59, ' '));
    title.Assign(std::string(70, 'x'));
    EXPECT_EQ(title.Str(), std::string(64, 'x'));
}

TEST_F(DocumentTest, SavedFiles) {
    // The first 234 bytes are the header. After them come a two-byte page count and one four-byte
    // offset per page, low byte first. Offsets are counted from the file start, for example 240 =
    // 234 + 2 + 4 for one page.
    const std::string header = MakeBookFile(DefaultBookHeader(), 0, {}, "").substr(0, 234);
    struct Case {
        std::string text;
        std::string file; // after the first 234 header bytes
    };
    // In the text, "\r\n" is saved as 0 and "~\r\n" as 246. A trailing page end does not add an
    // empty page. For two pages, 244 = 234 + 2 + 8, and 250 = 244 + the six bytes
    // 'a','b',0,'c','d',246.
    const Case cases[] = {
        {"", Bytes({1, 0, 240, 0, 0, 0, 246})},
        {"abc", Bytes({1, 0, 240, 0, 0, 0, 'a', 'b', 'c', 246})},
        {"ab\r\ncd~\r\nef",
         Bytes({2, 0, 244, 0, 0, 0, 250, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 246, 'e', 'f', 246})},
        {"x~\r\n", Bytes({1, 0, 240, 0, 0, 0, 'x', 246})},
        {Bytes({'a', 246, 'b'}), Bytes({2, 0, 244, 0, 0, 0, 246, 0, 0, 0, 'a', 246, 'b', 246})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveText(c.text), header + c.file) << c.text;
    }
    // PageCount is left by the last save, whose text 'a',246,'b' counts a raw 246 as a page end
    // and so has two pages.
    EXPECT_EQ(doc.PageCount, 2);
}

TEST_F(DocumentTest, LoadShowsTagsAndSaveWritesCodes) {
    const std::string file =
        MakeBookFile(DefaultBookHeader(), Bytes({'a', 'b', 0, 'c', 'd', 246, 'e', 'f', 246}));
    EXPECT_EQ(LoadBytes(file), "ab\r\ncd~\r\nef~\r\n");
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.PageCount, 2);
    EXPECT_EQ(SaveText(area.Text()), file);
}

TEST_F(DocumentTest, HeaderBytesComeBackExactly) {
    BookHeader header;
    // Embedded zero bytes, 0xFF bytes and extreme integer values in the header must survive the
    // load and save cycle unchanged.
    header.Title.Assign(Bytes({'Z', 0, 0, 'q', ' ', ' '}) + std::string(58, '\0'));
    header.Author.Assign(std::string(160, char(0xFF)));
    header.Price = 2147483647;
    header.Unknown1 = -1;
    header.Unknown2 = 0;
    header.Unknown3 = -32768;
    const std::string file = MakeBookFile(header, Bytes({'x', 246}));
    LoadBytes(file);
    EXPECT_EQ(doc.BookHeader, header);
    EXPECT_EQ(SaveText(area.Text()), file);
}

TEST_F(DocumentTest, BadPageOffsetsAreRewritten) {
    const std::string text = Bytes({'a', 246, 'b', 246});
    // The stored count and offsets (244 and 7) do not match the text; save recomputes them from
    // the text.
    LoadBytes(MakeBookFile(DefaultBookHeader(), 2, {244, 7}, text));
    EXPECT_EQ(SaveText(area.Text()), MakeBookFile(DefaultBookHeader(), text));
}

TEST_F(DocumentTest, FailedLoadChangesNothing) {
    area.SetText("old text");
    doc.Modified = false;
    doc.FindPos = 4;
    doc.CurrentFile = "/books/old.txt";
    const BookHeader before = doc.BookHeader;
    BookHeader other = DefaultBookHeader();
    other.Price = 1;
    // An offset of 9999 points past the end of the three-byte text, so the load fails with that
    // description.
    WriteFile(dir.File("bad.txt"), MakeBookFile(other, 1, {9999}, "abc"));
    const std::pair<std::string, std::string> failures[] = {
        {dir.File("bad.txt"), "past the end of the file"},
        {dir.File("missing.txt"), "No such file or directory"},
        {dir.Path().string(), "Is a directory"},
    };
    for (const auto& [path, description] : failures) {
        EXPECT_FALSE(doc.LoadBookFile(path)) << path;
        EXPECT_NE(doc.ErrorDescription.find(description), std::string::npos)
            << doc.ErrorDescription;
        EXPECT_EQ(area.Text(), "old text");
        EXPECT_EQ(doc.BookHeader, before);
        EXPECT_FALSE(doc.Modified);
        EXPECT_EQ(doc.FindPos, 4);
        EXPECT_EQ(doc.CurrentFile, "/books/old.txt");
    }
}

TEST_F(DocumentTest, SaveReplacesALongerFileCompletely) {
    WriteFile(dir.File("out.txt"), std::string(5000, 'z'));
    // 244 = 234 + 2 + 4 + 3 text bytes + one closing 246, so nothing of the older 5000-byte file
    // remains.
    EXPECT_EQ(SaveText("abc").size(), 244u);
}

TEST_F(DocumentTest, FailedSaveLeavesTheOldFileAndNoStrayFile) {
    WriteFile(dir.File("book.txt"), "old book");
    std::filesystem::create_directory(dir.File("folder.txt"));
    area.SetText("new text");
    doc.Modified = true;
    const std::pair<std::string, std::string> failures[] = {
        {dir.File("folder.txt"), "Is a directory"},
        {dir.File("missing/book.txt"), "No such file or directory"},
        {dir.File(std::string(300, 'n')), "File name too long"},
    };
    for (const auto& [path, description] : failures) {
        EXPECT_FALSE(doc.SaveBookFile(path));
        // The description is exactly the system's error text, and a failed save must not clear
        // Modified.
        EXPECT_EQ(doc.ErrorDescription, description);
        EXPECT_TRUE(doc.Modified);
    }
    EXPECT_EQ(ReadFile(dir.File("book.txt")), "old book");
    // Only the two prepared entries remain, so a failed save leaves no new file in the folder.
    EXPECT_EQ(dir.Listing(), "book.txt folder.txt");
}

} // namespace
} // namespace foliant
