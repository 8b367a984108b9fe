// The chooser's list for a folder of 10,000 files against the least a Qt program would do for
// the same listing: QDir::entryInfoList plus reading the 68 header bytes of 100 files. Prints
// the figures, the ratios and whether each meets its target, then where the time goes.
#include "BenchRace.h"
#include "app/QtUi.h"
#include "chooser/FileForm.h"
#include "chooser/FileListing.h"
#include "core/FoliantCode.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace foliant;

namespace {

using bench::Contender;
using bench::Keep;
using bench::Race;

// The test folder's size; the check after the race expects exactly this many entries in the list.
constexpr int kFiles = 10000;
// A measure meets its target when its best time is at most this many times the yardstick's.
constexpr double kTarget = 1.2;

// Writes kFiles files of 300 bytes each, named by zero-padded number, so n = 7 gives "b00007.txt"
// titled "Book number 7"; any failure ends the program.
void MakeFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::string bytes(300, '\0');
    for (int n = 0; n < kFiles; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "b%05d.txt", n);
        std::string title = "Book number " + std::to_string(n);
        // The buffer is reused from file to file; titles only get longer as n grows, so no tail of
        // an earlier title is left behind.
        bytes.replace(0, title.size(), title);
        bytes[224] = 100; // a price; Unknown1 stays 0: every file passes the book test
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            std::perror(name);
            std::exit(1);
        }
        ::close(fd);
    }
}

// The yardstick: Qt's own sorted listing of the ordinary files, then the header bytes of the
// first hundred read.
std::size_t BareListing(const QString& folder) {
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QStringList{"*.*"}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    char header[68];
    std::size_t read = 0;
    // Only the first hundred of the sorted entries, or fewer in a smaller folder.
    for (qsizetype i = 0; i < std::min<qsizetype>(infos.size(), 100); ++i) {
        const int fd = ::open(QFile::encodeName(infos[i].filePath()).constData(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            // A failed pread gives -1, counted as nothing read.
            read += std::size_t(std::max<ssize_t>(0, ::pread(fd, header, sizeof header, 0)));
            ::close(fd);
        }
    }
    // Counts and bytes together make the result depend on all the work, so Keep stops it being
    // optimised away; here 10000 + 100 × 68 = 16800.
    return std::size_t(infos.size()) + read;
}

std::vector<std::string> ReadNames(const std::string& folder, bool stat) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
        // Skips "." and ".." along with any hidden name.
        if (entry->d_name[0] == '.') {
            continue;
        }
        struct stat info {};
        // Without stat every other name is kept; with it, fstatat against the open folder looks
        // each name up relative to the folder and follows links, keeping only regular files.
        if (!stat ||
            (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

void PrintRow(const char* what, double ours, double base) {
    // Both times are in seconds: 6 ms against 5 ms gives 1.20, which still meets the target.
    const double ratio = ours / base;
    std::printf("%-38s %9.2f ms %9.2f ms %6.2f %5.2fx %5s\n", what, ours * 1e3, base * 1e3, ratio,
                kTarget, ratio <= kTarget ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display by default, but a platform the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // 15 rounds unless given; a zero or unreadable count becomes 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("foliant-chooser-bench-" + std::to_string(::getpid())))
                                   .string();
    MakeFolder(folder);
    const QString qFolder = QFile::decodeName(QByteArray::fromStdString(folder));

    FoliantCode doc;
    QtUi ui;
    FileForm form(doc, ui);
    // This form stays hidden, so its fill is timed without any layout or paint.
    form.SetDirPath(folder);

    std::pair<const char*, Contender> bare = {"QDir::entryInfoList + 100 headers",
                                              {{}, [&] { Keep(BareListing(qFolder)); }}};
    std::pair<const char*, Contender> listing = {"ListBookFiles",
                                                 {{}, [&] { Keep(ListBookFiles(folder, "*.*")); }}};
    // The untimed prepare empties the list, so every timed fill starts from nothing rather than
    // adding to the last round's items.
    std::pair<const char*, Contender> fill = {
        "FileForm::FillFileList", {[&] { form.FileList->clear(); }, [&] { form.FillFileList(); }}};
    // What the user waits for when the list is refilled in the open dialog: the fill, then the
    // list's layout and first paint.
    FileForm shownForm(doc, ui);
    // A second form, shown, so that its layout and repaint do real work.
    shownForm.SetDirPath(folder);
    shownForm.show();
    std::pair<const char*, Contender> shownFill = {"FillFileList + layout + paint, shown",
                                                   {[&] { shownForm.FileList->clear(); },
                                                    [&] {
                                                        shownForm.FillFileList();
                                                        shownForm.FileList->doItemsLayout();
                                                        shownForm.FileList->viewport()->repaint();
                                                    }}};
    // All four alternate in every round, so a busy moment of the machine weighs on each alike.
    Race(rounds, {&bare.second, &listing.second, &fill.second, &shownFill.second});
    // Checked after the race, on the list left by the last round's fill: item 99 must still show a
    // title from its header and item 100 a '?', the cut-off between the first hundred entries and
    // the rest.
    if (form.FileList->count() != kFiles ||
        form.FileList->item(99)->text().mid(int(kNameColumn), 4) != "Book" ||
        !form.FileList->item(100)->text().mid(int(kNameColumn)).startsWith("?")) {
        std::fprintf(stderr, "the chooser does not list the folder as expected\n");
        return 1;
    }

    std::printf("%d files, best of %d rounds\n\n", kFiles, rounds);
    std::printf("%-38s %12s %12s %6s %6s %5s\n", "measure", "foliant", "yardstick", "ratio",
                "target", "meets");
    PrintRow(listing.first, listing.second.best, bare.second.best);
    PrintRow(fill.first, fill.second.best, bare.second.best);
    PrintRow(shownFill.first, shownFill.second.best, bare.second.best);

    // The parts, each alone: what the listing and the fill spend their time on.
    const std::vector<std::string> sorted = MatchingFiles(folder, "*.*");
    const std::vector<FileEntry> entries = ListBookFiles(folder, "*.*");
    std::vector<std::string> lines;
    for (const FileEntry& entry : entries) {
        lines.push_back(EntryLine(entry));
    }
    QStringList shown;
    for (const std::string& line : lines) {
        shown.push_back(QString::fromUtf8(line.data(), qsizetype(line.size())));
    }
    QListWidget list;
    QListWidget uniform;
    // With uniform sizes the view can take one item's size for all, which the last part measures
    // against the plain list.
    uniform.setUniformItemSizes(true);
    for (QListWidget* widget : {&list, &uniform}) {
        widget->setFont(form.FileList->font());
        widget->resize(form.FileList->size());
        widget->show();
    }
    // Used as an untimed prepare, so the layout parts start from a full, freshly filled list.
    const auto Refill = [&](QListWidget& widget) {
        widget.clear();
        widget.addItems(shown);
    };
    std::pair<const char*, Contender> parts[] = {
        {"readdir", {{}, [&] { Keep(ReadNames(folder, false)); }}},
        {"readdir + stat of every entry", {{}, [&] { Keep(ReadNames(folder, true)); }}},
        {"MatchingFiles (readdir, match, sort)", {{}, [&] { Keep(MatchingFiles(folder, "*.*")); }}},
        {"examine 100 files",
         {{},
          [&] {
              // Relies on the folder holding at least kMostExamined files, which kFiles assures
              // here.
              for (std::size_t i = 0; i < kMostExamined; ++i) {
                  Keep(ExamineBookFile(folder + "/" + sorted[i]));
              }
          }}},
        {"name length check (DisplayName)",
         {{},
          [&] {
              std::size_t n = 0;
              for (const std::string& name : sorted) {
                  n += CharacterCount(DisplayName(name));
              }
              Keep(n);
          }}},
        {"EntryLine for every entry",
         {{},
          [&] {
              std::size_t n = 0;
              for (const FileEntry& entry : entries) {
                  n += EntryLine(entry).size();
              }
              Keep(n);
          }}},
        {"UTF-8 lines to QString",
         {{},
          [&] {
              qsizetype n = 0;
              for (const std::string& line : lines) {
                  n += QString::fromUtf8(line.data(), qsizetype(line.size())).size();
              }
              Keep(n);
          }}},
        {"QListWidget addItem one by one",
         {[&] { list.clear(); },
          [&] {
              for (const QString& line : shown) {
                  list.addItem(line);
              }
          }}},
        {"QListWidget addItems at once", {[&] { list.clear(); }, [&] { list.addItems(shown); }}},
        {"QListWidget clear of 10,000", {[&] { list.addItems(shown); }, [&] { list.clear(); }}},
        {"layout + paint of the shown list",
         {[&] { Refill(list); },
          [&] {
              list.doItemsLayout();
              list.viewport()->repaint();
          }}},
        {"the same, uniform item sizes",
         {[&] { Refill(uniform); },
          [&] {
              uniform.doItemsLayout();
              uniform.viewport()->repaint();
          }}},
    };
    std::vector<Contender*> contenders;
    for (auto& [name, part] : parts) {
        contenders.push_back(&part);
    }
    // Fewer rounds for the many parts, at least three: 15 rounds give 7.
    Race(std::max(3, rounds / 2), contenders);
    std::printf("\nparts %42s\n", "best ms");
    for (const auto& [name, part] : parts) {
        std::printf("  %-44s %8.2f\n", name, part.best * 1e3);
    }
    // MatchingFiles' best less plain readdir's best, say 4.0 ms − 1.5 ms = 2.5 ms; the two bests
    // come from separate runs, so this is an estimate.
    std::printf("  %-44s %8.2f\n", "match + sort (MatchingFiles less readdir)",
                (parts[2].second.best - parts[0].second.best) * 1e3);

    std::filesystem::remove_all(folder);
    return 0;
}
