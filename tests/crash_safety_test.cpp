// A book or the settings file is either wholly old or wholly new after a save that was killed
// or ran out of disk space; never a mix, never lost.
#include "core/BookFile.h"
#include "core/FoliantCode.h"
#include "settings/SettingsFile.h"
#include "support/BookBytes.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace foliant {
namespace {

using test::ReadFile;
using test::WriteFile;

// A document over an in-memory editing area holding text.
struct Book {
    MemoryTextArea area;
    FoliantCode doc;
    // The standard codes go in and the area is attached before the text is set; a saved book is
    // written through this code table.
    explicit Book(const std::string& text) {
        AddStandardCodes(doc.CodeTable);
        doc.AttachTextArea(area);
        doc.ResetBook();
        area.SetText(text);
    }
};

// The fixed seed makes every run build the same text; each line is "line N" with about one in 400
// ending "~\r\n", and the last line may run past bytes.
std::string LongText(std::size_t bytes) {
    std::string text;
    std::mt19937 rng(5);
    while (text.size() < bytes) {
        text += "line " + std::to_string(rng()) + (rng() % 400 == 0 ? "~\r\n" : "\r\n");
    }
    return text;
}

// Gives AddRecentFile a menu that does nothing, so recent files can be added without a user
// interface.
class NoMenu : public RecentMenu {
public:
    void ShowRecentItem(int, const std::string&) override {}
    void HideRecentItem(int) override {}
};

// The child builds a null-terminated argv with the program path as argv[0]; if execv fails it
// exits with 127, and the parent gets the child's pid.
pid_t Start(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Returns the raw wait status, so a value of 0 means the child exited normally with code 0.
int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(CrashSafety, KilledSavesLeaveTheOldOrTheNewBook) {
    const char* program = std::getenv("FOLIANT_BOOK");
    if (program == nullptr) {
        GTEST_SKIP() << "FOLIANT_BOOK is not set";
    }
    test::TempDir dir;
    const std::string target = dir.File("book.txt");
    Book old("the old book");
    ASSERT_TRUE(old.doc.SaveBookFile(target));
    const std::string oldBytes = ReadFile(target);
    // 24 << 20 is 25165824 bytes, enough to make a save last long enough for kills to land in the
    // middle of it.
    WriteFile(dir.File("new.text"), LongText(24 << 20));

    // A full encode to a separate file gives both the expected new bytes and how long a whole save
    // takes.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> encode = {"encode", dir.File("new.text"), "-o",
                                             dir.File("reference.txt")};
    ASSERT_EQ(Wait(Start(program, encode)), 0);
    const auto full = std::chrono::steady_clock::now() - start;
    const std::string newBytes = ReadFile(dir.File("reference.txt"));

    std::mt19937 rng(20261215);
    // Kill moments are drawn from zero to 1.2 times a full save, in microseconds, so some kills
    // come after the save has finished; for 500 ms that is 0 to 600000.
    std::uniform_int_distribution<long> moment(0,
                                               long(full / std::chrono::microseconds(1)) * 6 / 5);
    int oldSeen = 0;
    int newSeen = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = Start(program, {"encode", dir.File("new.text"), "-o", target});
        std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));
        ::kill(pid, SIGKILL);
        Wait(pid);
        const std::string now = ReadFile(target);
        // The target must be byte for byte the old or the new book after every kill.
        ASSERT_TRUE(now == oldBytes || now == newBytes)
            << "round " << round << ": " << now.size() << " bytes";
        if (now == newBytes) {
            ++newSeen;
            // Puts the old book back so the next round again starts from it.
            WriteFile(target, oldBytes);
        } else {
            ++oldSeen;
        }
    }
    std::cout << "killed saves: " << oldSeen << " left the old book, " << newSeen
              << " the new one\n";

    // A later save that completes leaves no temporary file behind, also after killed ones.
    ASSERT_EQ(Wait(Start(program, {"encode", dir.File("new.text"), "-o", target})), 0);
    EXPECT_EQ(ReadFile(target), newBytes);
    // Only these three names may remain, so no temporary file is left by the killed saves.
    EXPECT_EQ(dir.Listing(), "book.txt new.text reference.txt");
}

// Runs work in a child process whose files may not grow past limit bytes: writes beyond it
// fail as on a full disk. The child's exit status is work's result.
bool WithFileSizeLimit(rlim_t limit, const std::function<bool()>& work) {
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of killing the
    // child; _exit skips the parent's exit handlers, and a death by signal also counts as failure.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(work() ? 0 : 1);
    }
    const int status = Wait(pid);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CrashSafety, AFullDiskFailsTheSaveAndKeepsTheOldBook) {
    test::TempDir dir;
    const std::string target = dir.File("book.txt");
    Book book("old");
    ASSERT_TRUE(book.doc.SaveBookFile(target));
    const std::string oldBytes = ReadFile(target);
    // 200000 bytes of text cannot fit under the 100000-byte limit below.
    book.area.SetText(LongText(200000));
    std::string description;
    const bool saved = WithFileSizeLimit(100000, [&] {
        const bool ok = book.doc.SaveBookFile(target);
        // The child reports the description through a file of its own, below the limit.
        WriteFile(dir.File("why"), book.doc.ErrorDescription);
        return ok;
    });
    EXPECT_FALSE(saved);
    // "File too large" is the system's text for a write refused by the file size limit.
    EXPECT_EQ(ReadFile(dir.File("why")), "File too large");
    EXPECT_EQ(ReadFile(target), oldBytes);
    // Besides the report file, only the untouched book remains.
    EXPECT_EQ(dir.Listing(), "book.txt why");
}

TEST(CrashSafety, AFullDiskKeepsTheOldSettings) {
    test::TempDir dir;
    const std::string old = "[Foliant]\r\nOldFile = /books/a.txt\r\n";
    WriteFile(dir.File("foliant.ini"), old);
    FoliantCode doc;
    NoMenu menu;
    // Four recent files with 30000-character names push the settings well past the 1000-byte
    // limit.
    for (char name = 'a'; name < 'e'; ++name) {
        AddRecentFile(doc, menu, "/books/" + std::string(30000, name));
    }
    // The child's result is ignored; the checks below are on the file itself.
    WithFileSizeLimit(1000, [&] {
        WriteSettings(doc, dir.Path().string(), "foliant.ini");
        return true;
    });
    EXPECT_EQ(ReadFile(dir.File("foliant.ini")), old);
    EXPECT_EQ(dir.Listing(), "foliant.ini");
}

// A real full disk, where the machine lets a test mount a small memory file system.
TEST(CrashSafety, ASmallFileSystemRunsFull) {
    test::TempDir dir;
    const std::string disk = dir.File("disk");
    std::filesystem::create_directory(disk);
    // Mounting needs privileges, so the test is skipped where the mount fails; 256k is far smaller
    // than the 400000-byte text.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a file system here";
    }
    const std::string target = disk + "/book.txt";
    {
        Book book("old");
        ASSERT_TRUE(book.doc.SaveBookFile(target));
        book.area.SetText(LongText(400000));
        // The save must fail with the device-full error rather than leave a partial book.
        EXPECT_FALSE(book.doc.SaveBookFile(target));
        EXPECT_EQ(book.doc.ErrorDescription, "No space left on device");
        // A fresh book reads the file back, which holds the old text as saved, ending in "~\r\n".
        Book reread("");
        ASSERT_TRUE(reread.doc.LoadBookFile(target));
        EXPECT_EQ(reread.area.Text(), "old~\r\n");
    }
    // The books go out of scope before the directory is listed; only the book file may remain
    // there.
    const std::vector<std::string> left = {"book.txt"};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, left);
    ::umount(disk.c_str());
}

} // namespace
} // namespace foliant
