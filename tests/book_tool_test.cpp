/*
 * Tests the foliant-book tool in process through RunBookTool with string streams, and once as a
 * real program. It covers usage errors, info as JSON and text, decoding to the editor's displayed
 * text, and encoding that matches the editor's own save. It also covers header overrides and
 * failures that leave the target untouched. BookToolTest writes its books into a temporary folder.
 */
#include "booktool/BookTool.h"
#include "core/FoliantCode.h"
#include "support/BookBytes.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace foliant {
namespace {

using test::Bytes;
using test::MakeBookFile;
using test::ReadFile;
using test::WriteFile;

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool with input as standard input and returns its status and both outputs, so no
// process is started.
Result RunTool(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBookTool(args, in, out, err);
    return {status, out.str(), err.str()};
}

class BookToolTest : public ::testing::Test {
protected:
    std::string Book(const std::string& name, const BookHeader& header, const std::string& text) {
        WriteFile(dir.File(name), MakeBookFile(header, text));
        return dir.File(name);
    }
    test::TempDir dir;
};

TEST_F(BookToolTest, UsageErrors) {
    // Every case must be a usage error. They include no command, an unknown command or option,
    // missing or extra operands and a repeated -o. Others give numbers out of range or malformed
    // for their field, a title with no byte, or an author that is not valid UTF-8.
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"info"},
        {"info", "--yaml", "a"},
        {"decode"},
        {"decode", "a", "b"},
        {"decode", "a", "-o"},
        {"encode", "t"},
        {"encode", "-o", "b"},
        {"encode", "t", "-o", "b", "--price", "2147483648"},
        {"encode", "t", "-o", "b", "--price", "12abc"},
        {"encode", "t", "-o", "b", "--price", "+-3"},
        {"encode", "t", "-o", "b", "--unknown1", "32768"},
        {"encode", "t", "-o", "b", "--unknown3", "-32769"},
        {"encode", "t", "-o", "b", "--title", "\xC4\x80"},
        {"encode", "t", "-o", "b", "--author", "\xFF"},
        {"encode", "t", "-o", "b", "-o", "c"},
    };
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, kExitUsage) << (args.empty() ? "" : args.front());
        EXPECT_NE(r.err.find("Usage: foliant-book"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    // The message names the character that has no byte.
    EXPECT_NE(
        RunTool({"encode", "t", "-o", "b", "--title", "\xC4\x80"}).err.find("U+100 has no byte"),
        std::string::npos);
    const Result help = RunTool({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_NE(help.out.find("foliant-book encode TEXT -o BOOK"), std::string::npos);
}

TEST_F(BookToolTest, InfoAsJsonAndText) {
    BookHeader header = DefaultBookHeader();
    header.Title.Assign(Bytes({'Q', 0, '"', 0x80, 0x81}));
    header.Price = -3;
    const std::string path = Book("a.txt", header, Bytes({'a', 'b', 246, 'c', 246}));
    // The title keeps its zero byte and quote as JSON escapes, and 0x80 and 0x81 become the UTF-8
    // of what the editing area shows. Fields are padded to full width: 5 + 59 = 64 for the title,
    // 26 + 134 = 160 for the author. Page offsets are 236 + 8 = 244 and 244 + 3 = 247.
    const Result json = RunTool({"info", "--json", path});
    ASSERT_EQ(json.status, kExitOk) << json.err;
    EXPECT_EQ(json.out, "{\"path\":\"" + path + "\",\"title\":\"Q\\u0000\\\"\xE2\x82\xAC\xC2\x81" +
                            std::string(59, ' ') + "\",\"author\":\"No one of great importance" +
                            std::string(134, ' ') +
                            "\",\"price\":-3,\"unknown1\":1,\"unknown2\":1234,\"unknown3\":2345,"
                            "\"page_count\":2,\"page_offsets\":[244,247],\"text_bytes\":5}\n");
    const Result text = RunTool({"info", path});
    EXPECT_NE(text.out.find("Title:        Q\\u0000\\\"\xE2\x82\xAC\xC2\x81\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("PageOffsets:  244 247\nText length:  5 bytes\n"), std::string::npos);
}

TEST_F(BookToolTest, InfoGoesOnAfterABadBookAndFails) {
    const std::string good = Book("good.txt", DefaultBookHeader(), Bytes({246}));
    // A missing book first and a good one after: the error goes to stderr, the good book's JSON is
    // still printed, and the status reports the failure.
    const Result r = RunTool({"info", "--json", dir.File("missing.txt"), good});
    EXPECT_EQ(r.status, kExitFileError);
    EXPECT_EQ(r.err, "foliant-book: Error loading book '" + dir.File("missing.txt") +
                         "'!\nNo such file or directory\n");
    EXPECT_NE(r.out.find("\"text_bytes\":1}"), std::string::npos);
}

TEST_F(BookToolTest, DecodeGivesTheEditorsText) {
    // Read off the expected text: 0 shows as a line break, the 249 sequence as a font tag on its
    // own line, 253 as "|" and 246 as "~" with a line break.
    const std::string path =
        Book("a.txt", DefaultBookHeader(), Bytes({'a', 0, 249, 4, 0, 'b', 253, 251, 8, 0, 246}));
    const std::string display = "a\r\n<FONT NORMAL>\r\nb|" + Bytes({251, 8, 13, 10}) + "~\r\n";
    EXPECT_EQ(RunTool({"decode", path}).out, display);
    EXPECT_EQ(RunTool({"decode", path, "-o", dir.File("a.text")}).status, kExitOk);
    EXPECT_EQ(ReadFile(dir.File("a.text")), display);
    const Result bad = RunTool({"decode", dir.File("missing")});
    EXPECT_EQ(bad.status, kExitFileError);
    EXPECT_EQ(bad.out, "");
}

TEST_F(BookToolTest, EncodeWritesWhatTheEditorSaves) {
    const std::string display = "ab\r\ncd~\r\nef";
    // The editor's own save of the same text, through the document with a plain editing area.
    MemoryTextArea area;
    FoliantCode doc;
    AddStandardCodes(doc.CodeTable);
    doc.AttachTextArea(area);
    doc.ResetBook();
    area.SetText(display);
    ASSERT_TRUE(doc.SaveBookFile(dir.File("editor.txt")));

    WriteFile(dir.File("in.text"), display);
    // Encoding from a file and from "-" (standard input) must both give books byte for byte equal
    // to the editor's save.
    ASSERT_EQ(RunTool({"encode", dir.File("in.text"), "-o", dir.File("tool.txt")}).status, kExitOk);
    EXPECT_EQ(ReadFile(dir.File("tool.txt")), ReadFile(dir.File("editor.txt")));
    ASSERT_EQ(RunTool({"encode", "-", "-o", dir.File("stdin.txt")}, display).status, kExitOk);
    EXPECT_EQ(ReadFile(dir.File("stdin.txt")), ReadFile(dir.File("editor.txt")));
}

TEST_F(BookToolTest, EncodeHeaderFromAnotherBookWithOverrides) {
    BookHeader source = DefaultBookHeader();
    source.Title.Assign(Bytes({'S', 0, 'T'}));
    source.Unknown2 = 77;
    const std::string other = Book("other.txt", source, Bytes({'z', 246}));
    WriteFile(dir.File("in.text"), "x");
    // Overrides take both "--name value" and "--name=value". The UTF-8 author becomes the bytes C
    // a f 0xE9 space 0x80, and each field's extreme value is accepted.
    const Result r =
        RunTool({"encode", dir.File("in.text"), "-o", dir.File("out.txt"), "--header-from", other,
                 "--author=Caf\xC3\xA9 \xE2\x82\xAC", "--price", "-2147483648", "--unknown1",
                 "-32768", "--unknown3=32767"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    BookHeader expected = source;
    expected.Author.Assign(Bytes({'C', 'a', 'f', 0xE9, ' ', 0x80}));
    expected.Price = -2147483648;
    expected.Unknown1 = -32768;
    expected.Unknown3 = 32767;
    EXPECT_EQ(ReadFile(dir.File("out.txt")), MakeBookFile(expected, Bytes({'x', 246})));
}

TEST_F(BookToolTest, EncodeFailuresLeaveTheTargetAlone) {
    WriteFile(dir.File("in.text"), "x");
    WriteFile(dir.File("out.txt"), "old");
    // Three failures in turn: unreadable text, a header source that is no book, and a target in a
    // missing folder. After them out.txt must still hold "old".
    const Result missingText = RunTool({"encode", dir.File("nothing"), "-o", dir.File("out.txt")});
    EXPECT_EQ(missingText.status, kExitFileError);
    EXPECT_EQ(missingText.err, "foliant-book: Error reading '" + dir.File("nothing") +
                                   "'!\nNo such file or directory\n");
    const Result badHeader = RunTool({"encode", dir.File("in.text"), "-o", dir.File("out.txt"),
                                      "--header-from", dir.File("in.text")});
    EXPECT_EQ(badHeader.status, kExitFileError);
    EXPECT_NE(badHeader.err.find("Error loading book"), std::string::npos);
    const Result badTarget = RunTool({"encode", dir.File("in.text"), "-o", dir.File("no/out.txt")});
    EXPECT_EQ(badTarget.status, kExitFileError);
    EXPECT_EQ(badTarget.err, "foliant-book: Error saving book '" + dir.File("no/out.txt") +
                                 "'!\nNo such file or directory\n");
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "old");
}

// The installed program's exit statuses, through a real process.
TEST_F(BookToolTest, ProgramExitStatus) {
    const char* program = std::getenv("FOLIANT_BOOK");
    if (program == nullptr) {
        GTEST_SKIP() << "FOLIANT_BOOK is not set";
    }
    const auto status = [&](const std::string& args) {
        // Runs the program through the shell with its output discarded; anything but a normal exit
        // counts as -1.
        const int raw =
            std::system((std::string(program) + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    const std::string good = Book("good.txt", DefaultBookHeader(), Bytes({246}));
    // 0 for success, 1 for a file error, 2 for a usage error.
    EXPECT_EQ(status("--help"), 0);
    EXPECT_EQ(status("info " + good), 0);
    EXPECT_EQ(status("info " + dir.File("missing")), 1);
    EXPECT_EQ(status("bogus"), 2);
}

} // namespace
} // namespace foliant
