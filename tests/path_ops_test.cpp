/*
 * Unit tests for the small path helpers: trimming spaces, taking the last path component, adding a
 * trailing '/', checking whether a name opens as a file, and finding the running program's folder.
 * Each test compares fixed inputs with the expected string or truth value. The FileExists cases
 * are built in a fresh temporary folder, so they do not depend on the machine.
 */
#include "support/TempDir.h"
#include "util/PathOps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace foliant {
namespace {

TEST(PathOps, TrimRemovesSpacesOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    // Tabs survive, because only the space character is trimmed.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(PathOps, GetFileName) {
    // Surrounding spaces are trimmed before the last component is taken, and a trailing '/' gives
    // an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/books/tale.txt", "tale.txt"},
        {"  /books/tale.txt  ", "tale.txt"},
        {"tale.txt", "tale.txt"},
        {"/books/", ""},
        {"", ""},
        {"a/b/c", "c"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(GetFileName(path), name) << path;
    }
}

TEST(PathOps, AddBackslash) {
    // A '/' is added only when one is missing, after trimming, so "" becomes "/" and " /a "
    // becomes "/a/".
    const std::pair<const char*, const char*> cases[] = {
        {"/books", "/books/"}, {"/books/", "/books/"}, {"", "/"}, {" /a ", "/a/"}, {"/", "/"},
    };
    for (const auto& [path, joined] : cases) {
        EXPECT_EQ(AddBackslash(path), joined) << path;
    }
}

TEST(PathOps, FileExists) {
    test::TempDir dir;
    test::WriteFile(dir.File("book.txt"), "x");
    // The assert stops the test if no FIFO can be made, since the last check needs one.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    EXPECT_TRUE(FileExists(dir.File("book.txt")));
    EXPECT_FALSE(FileExists(dir.File("missing.txt")));
    // A directory counts as absent, so a true result means a file, not a folder.
    EXPECT_FALSE(FileExists(dir.Path().string()));
    EXPECT_FALSE(FileExists(""));
    // A FIFO without a writer must not block; it opens, so it counts as there.
    EXPECT_TRUE(FileExists(dir.File("pipe")));
}

TEST(PathOps, ProgramFolderHoldsThisTest) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // The folder comes back without a trailing '/', so AddBackslash is needed to join on the test
    // binary's own name.
    EXPECT_TRUE(FileExists(AddBackslash(folder) + "path_ops_test"));
}

} // namespace
} // namespace foliant
