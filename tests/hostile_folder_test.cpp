// The chooser on a large folder full of things that are no ordinary file: it must list only
// the regular files, never block on any of the others, and let oddly named books be chosen,
// loaded and saved under their real names.
#include "chooser/FileForm.h"
#include "chooser/FileListing.h"
#include "core/FoliantCode.h"
#include "support/BookBytes.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace foliant {
namespace {

namespace fs = std::filesystem;
using test::MakeBookFile;
using test::ReadFile;
using test::ScriptedUi;
using test::TempDir;
using test::WriteFile;

constexpr int kSmallFiles = 10000;

// Ends the whole test program when a step does not finish in time: a listing that blocks on a
// FIFO or a socket must fail the test, not hang it.
class Watchdog {
public:
    Watchdog(const char* what, std::chrono::seconds limit)
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "blocked: %s did not finish in %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  std::_Exit(1);
              }
          }) {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_; // last: it reads the members above
};

std::string BookWithTitle(const std::string& title, const std::string& text) {
    BookHeader header = DefaultBookHeader();
    header.Title.Assign(title);
    return MakeBookFile(header, text);
}

std::string TitleColumn(const std::string& title) {
    return FixedText<kTitleLength>(title).Str();
}

// The books among the special entries; their names start with "0" so that they sort among the
// first hundred, the only files examined.
struct OddBook {
    const char* what;
    std::string name;
    std::string title;
};

const std::vector<OddBook>& OddBooks() {
    static const std::vector<OddBook> books = {
        {"spaces", "0 a  b.txt", "Spaced"},
        {"not UTF-8",
         "0b\xE9" // split: "\xE9d" would be one escape
         "d.txt",
         "Latin"},
        {"newline", "0new\nline.txt", "Two lines"},
    };
    return books;
}

const char* const kLocked = "0locked.txt";
// In file codes: a line break is a zero byte, the end of page 246.
const std::string kBookText("First line\0Second line\xF6", 23);

// Every entry that is no regular file, or leads to none: none of them may be listed. Named to
// sort first, so that a listing that took one for a file would also try to read it.
const std::set<std::string> kNoFiles = {"0pipe.txt", "0sock.txt", "0loopa.txt", "0loopb.txt",
                                        "0dead.txt", "0x.txt",    "0pipelink",  "0dirlink"};

class HostileFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempDir>();
        for (int n = 0; n < kSmallFiles; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "f%04d.txt", n);
            WriteFile(folder_->File(name), "small");
        }
        for (const OddBook& book : OddBooks()) {
            WriteFile(folder_->File(book.name), BookWithTitle(book.title, kBookText));
        }
        WriteFile(folder_->File(kLocked), BookWithTitle("Locked", kBookText));
        fs::permissions(folder_->File(kLocked), fs::perms::none);

        ASSERT_EQ(::mkfifo(folder_->File("0pipe.txt").c_str(), 0600), 0);
        fs::create_symlink("0pipe.txt", folder_->File("0pipelink"));
        fs::create_symlink("0loopb.txt", folder_->File("0loopa.txt"));
        fs::create_symlink("0loopa.txt", folder_->File("0loopb.txt"));
        fs::create_symlink("nowhere.txt", folder_->File("0dead.txt"));
        fs::create_directory(folder_->File("0x.txt"));
        fs::create_symlink("0x.txt", folder_->File("0dirlink"));

        // A socket bound in the folder and kept open while the tests run.
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = folder_->File("0sock.txt");
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(socket_, 1), 0);
    }

    static void TearDownTestSuite() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
        folder_.reset();
    }

    static std::string Dir() { return folder_->Path().string(); }
    static std::string File(const std::string& name) { return Dir() + "/" + name; }
    static std::size_t FolderEntries() {
        return std::size_t(
            std::distance(fs::directory_iterator(folder_->Path()), fs::directory_iterator()));
    }

    void SetUp() override {
        AddStandardCodes(doc.CodeTable);
        doc.AttachTextArea(area);
        doc.ResetBook();
    }

    int RowOf(const std::string& name) const {
        QString start = QString::fromStdString(DisplayName(name));
        start = start.leftJustified(int(kNameColumn), ' ');
        for (int row = 0; row < form.FileList->count(); ++row) {
            if (form.FileList->item(row)->text().startsWith(start)) {
                return row;
            }
        }
        return -1;
    }

    static std::unique_ptr<TempDir> folder_;
    static int socket_;

    MemoryTextArea area;
    FoliantCode doc;
    ScriptedUi ui;
    FileForm form{doc, ui};
};

std::unique_ptr<TempDir> HostileFolderTest::folder_;
int HostileFolderTest::socket_ = -1;

TEST_F(HostileFolderTest, ListingSkipsWhatIsNoFileAndExaminesOnlyTheFirstHundred) {
    std::vector<FileEntry> entries;
    {
        const Watchdog watchdog("ListBookFiles", std::chrono::seconds(60));
        entries = ListBookFiles(Dir(), "*.*");
    }
    std::set<std::string> expected = {kLocked};
    for (const OddBook& book : OddBooks()) {
        expected.insert(book.name);
    }
    const std::size_t oddFiles = expected.size();
    ASSERT_EQ(entries.size(), oddFiles + kSmallFiles);
    std::set<std::string> listed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FileEntry& entry = entries[i];
        EXPECT_EQ(kNoFiles.count(entry.name), 0u) << "listed: " << entry.name;
        listed.insert(entry.name);
        // Everything but the small files sorts first, so they fill the rest in order.
        if (i >= oddFiles) {
            char name[16];
            std::snprintf(name, sizeof name, "f%04d.txt", int(i - oddFiles));
            ASSERT_EQ(entry.name, name);
        }
        if (i < kMostExamined) {
            EXPECT_NE(entry.title, kNotExamined) << entry.name;
        } else {
            ASSERT_EQ(entry.title, kNotExamined) << i;
        }
    }
    EXPECT_EQ(listed.size(), entries.size()); // no name twice
    for (const std::string& name : expected) {
        EXPECT_EQ(listed.count(name), 1u) << name;
    }
    EXPECT_EQ(entries[oddFiles].title, kNotABook); // a small file

    for (const FileEntry& entry : entries) {
        for (const OddBook& book : OddBooks()) {
            if (entry.name == book.name) {
                EXPECT_EQ(entry.title, TitleColumn(book.title)) << book.what;
            }
        }
        if (entry.name == kLocked && ::geteuid() != 0) {
            EXPECT_EQ(entry.title, kReadError); // root may read it anyway
        }
    }
}

TEST_F(HostileFolderTest, DialogListsTheWholeFolderWithoutBlocking) {
    {
        const Watchdog watchdog("the chooser's list", std::chrono::seconds(60));
        form.PrepareDialog("Load Book", kMustExist, File(""));
    }
    const int rows = form.FileList->count();
    ASSERT_EQ(rows, int(OddBooks().size()) + 1 + kSmallFiles);
    const auto titleOf = [&](int row) {
        return form.FileList->item(row)->text().mid(int(kNameColumn)).trimmed();
    };
    EXPECT_EQ(titleOf(int(kMostExamined) - 1), "X");
    EXPECT_EQ(titleOf(int(kMostExamined)), "?");
    EXPECT_EQ(titleOf(rows - 1), "?");
    for (const std::string& name : kNoFiles) {
        EXPECT_EQ(RowOf(name), -1) << name;
    }
}

TEST_F(HostileFolderTest, OddlyNamedBooksAreChosenLoadedAndSavedUnderTheirRealNames) {
    form.PrepareDialog("Load Book", kMustExist, File(""));
    const std::size_t entriesBefore = FolderEntries();
    for (const OddBook& book : OddBooks()) {
        SCOPED_TRACE(book.what);
        const int row = RowOf(book.name);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, int(kMostExamined));
        form.FileList->setCurrentRow(row);
        form.FileList_Click();
        EXPECT_EQ(form.TitleLabel->text().toStdString(), TitleColumn(book.title));
        ASSERT_TRUE(form.AcceptFileName());
        std::string path;
        ASSERT_TRUE(form.FinishDialog(path));
        EXPECT_EQ(path, File(book.name));

        ASSERT_TRUE(doc.LoadBookFile(path)) << doc.ErrorDescription;
        EXPECT_EQ(doc.BookHeader.Title.Str(), TitleColumn(book.title));
        EXPECT_EQ(area.Text(), "First line\r\nSecond line~\r\n");
        area.SetText("Saved again\r\n" + area.Text());
        ASSERT_TRUE(doc.SaveBookFile(path)) << doc.ErrorDescription;
        EXPECT_EQ(ReadFile(File(book.name)),
                  BookWithTitle(book.title, std::string("Saved again\0", 12) + kBookText));
        // Written where it came from: no second file beside it under another spelling.
        EXPECT_EQ(FolderEntries(), entriesBefore);
        WriteFile(File(book.name), BookWithTitle(book.title, kBookText));
    }
    EXPECT_TRUE(ui.prompts.empty());
}

} // namespace
} // namespace foliant
