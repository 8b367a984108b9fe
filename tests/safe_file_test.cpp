/*
 * Tests for replacing and reading whole files. ReplaceFileContents writes its pieces in order,
 * follows a symlink to the real file, keeps that file's mode bits and leaves no extra file in
 * either folder. A new file gets the usual mode for a 022 umask, and a read-only file refuses the
 * write with the system's error text while keeping its old bytes. ReadWholeFile refuses a pipe, a
 * folder and a file above a given size, each with its own message.
 */
#include "support/TempDir.h"
#include "util/SafeFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foliant {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

TEST(SafeFile, ReplaceFollowsSymlinksAndKeepsPermissions) {
    test::TempDir dir;
    fs::create_directory(dir.File("real"));
    const std::string target = dir.File("real/book.txt");
    WriteFile(target, "old");
    fs::permissions(target, fs::perms(0640));
    fs::create_symlink(target, dir.File("link.txt"));
    std::string error;
    // The pieces are joined with nothing between them, so {"new ", "book"} gives "new book".
    ASSERT_TRUE(ReplaceFileContents(dir.File("link.txt"), {"new ", "book"}, error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(target), "new book");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    // Only the link and the folder are left, and the real folder holds just the target, so no
    // temporary file stays beside either one.
    EXPECT_EQ(dir.Listing(), "link.txt real");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("real")), fs::directory_iterator()), 1);
}

TEST(SafeFile, NewFileGetsTheUsualPermissions) {
    test::TempDir dir;
    // The umask is fixed at 022 so that the expected 0644 does not depend on the mask the tests
    // were started with.
    const mode_t mask = ::umask(022);
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir.File("new.txt"), {"x"}, error)) << error;
    ::umask(mask);
    EXPECT_EQ(fs::status(dir.File("new.txt")).permissions() & fs::perms::all, fs::perms(0644));
}

TEST(SafeFile, ReadOnlyFileRefusesTheSave) {
    // Root ignores permission bits, so the refusal could not be seen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    test::TempDir dir;
    WriteFile(dir.File("locked.txt"), "old");
    fs::permissions(dir.File("locked.txt"), fs::perms(0444));
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(dir.File("locked.txt"), {"new"}, error));
    // The error is the system's text for a permission failure, not a message of the helper's own.
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(ReadFile(dir.File("locked.txt")), "old");
}

TEST(SafeFile, ReadRefusesWhatIsNoRegularFile) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // A file of exactly 100 bytes puts the limits 99 and 100 on either side of its size.
    WriteFile(dir.File("big"), std::string(100, 'x'));
    std::string bytes;
    std::string error;
    // A FIFO is refused with the helper's own text, so the call returns instead of waiting for a
    // writer, while a folder gets the system's text.
    EXPECT_FALSE(ReadWholeFile(dir.File("pipe"), bytes, error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_FALSE(ReadWholeFile(dir.Path().string(), bytes, error));
    EXPECT_EQ(error, "Is a directory");
    // The limit is inclusive: 100 bytes fail at 99 and pass at 100, and the message names the real
    // size.
    EXPECT_FALSE(ReadWholeFile(dir.File("big"), bytes, error, 99));
    EXPECT_EQ(error, "the file is too large (100 bytes)");
    EXPECT_TRUE(ReadWholeFile(dir.File("big"), bytes, error, 100));
    EXPECT_EQ(bytes.size(), 100u);
}

} // namespace
} // namespace foliant
