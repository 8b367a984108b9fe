// The editing window against a bare QPlainTextEdit doing the same work: loading a book, taking
// the text back for a save, typing at the end of a large book, and the program's cold start
// against a minimal Qt window. Prints the figures, the ratios and whether each meets its target,
// then where the time of the load and the save goes.
#include "BenchRace.h"
#include "BenchText.h"
#include "app/QtUi.h"
#include "core/FoliantCode.h"
#include "core/Startup.h"
#include "editor/EditForm.h"
#include "util/DisplayTable.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace foliant;

namespace {

using bench::Clock;
using bench::Contender;
using bench::Keep;
using bench::Race;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The first paint after a change, as the user would see it.
void Paint(QPlainTextEdit& edit) {
    edit.viewport()->repaint();
    QApplication::processEvents();
}

QString ShownText(std::string_view bytes) {
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    text.truncate(qsizetype(BookToDisplay(bytes, u'\n', reinterpret_cast<char16_t*>(text.data()))));
    return text;
}

// A book file holding about bytes of book-like text, and that text as the widget shows it.
struct Book {
    std::string path;
    std::string display;
    QString shown;
};

Book WriteBook(const CodeTable& table, std::size_t bytes, const std::string& path) {
    MemoryTextArea area;
    FoliantCode doc;
    doc.CodeTable = table;
    doc.AttachTextArea(area);
    doc.ResetBook();
    Book book{path, bench::RealisticDisplayText(bytes), {}};
    area.SetText(book.display);
    if (!doc.SaveBookFile(path)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), doc.ErrorDescription.c_str());
        std::exit(1);
    }
    // Saving ends the book with a page end; the window gets the text as it reads back.
    doc.ResetBook();
    doc.LoadBookFile(path);
    book.display = area.Text();
    book.shown = ShownText(book.display);
    return book;
}

// A plain text widget set up like the editing area (no wrapping, both scroll bars) but with
// nothing of ours: the yardstick.
void LikeEditingArea(QPlainTextEdit& bare, const BookTextEdit& area) {
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.setUndoRedoEnabled(false);
    bare.setFont(area.font());
    bare.resize(area.size());
    bare.show();
}

struct Row {
    std::string what;
    double ours;
    double base;
    double target;
    const char* unit;
    double scale;
    long oursFaults = -1; // page faults of the timed run, where counted
    long baseFaults = -1;
    double cpuRatio = 0; // the ratio of processor times, where counted
};

void PrintRows(const std::vector<Row>& rows) {
    std::printf("\n%-36s %11s %11s %6s %6s %5s %6s %15s\n", "measure", "foliant", "yardstick",
                "ratio", "target", "meets", "cpu", "faults f / y");
    for (const Row& row : rows) {
        const double ratio = row.ours / row.base;
        std::printf("%-36s %8.2f %-2s %8.2f %-2s %6.2f %5.2fx %5s", row.what.c_str(),
                    row.ours * row.scale, row.unit, row.base * row.scale, row.unit, ratio,
                    row.target, ratio <= row.target ? "yes" : "NO");
        if (row.cpuRatio > 0) {
            std::printf(" %6.2f", row.cpuRatio);
        }
        if (row.oursFaults >= 0) {
            std::printf(" %7ld / %-7ld", row.oursFaults, row.baseFaults);
        }
        std::printf("\n");
    }
}

// Typing at the end of a book: the book loaded, the caret at its end and a few keys typed
// untimed, then keys typed with the change notification running and each key painted.
Contender Typing(FoliantCode& doc, BookTextEdit& area, const std::string& path, int keys) {
    Contender typing;
    typing.prepare = [&doc, &area, path] {
        doc.ResetBook();
        doc.LoadBookFile(path);
        area.setFocus();
        area.moveCursor(QTextCursor::End);
        Paint(area);
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(&area, Qt::Key_A);
            QApplication::processEvents();
        }
        doc.Modified = false;
    };
    typing.work = [&doc, &area, keys] {
        for (int i = 0; i < keys; ++i) {
            QTest::keyClick(&area, Qt::Key(Qt::Key_A + i % 26));
            QApplication::processEvents();
        }
        if (!doc.Modified) {
            std::fprintf(stderr, "typing did not mark the book modified\n");
            std::exit(1);
        }
    };
    return typing;
}

struct ChildRun {
    double shownSeconds; // process start to the first paint of the text area
    double wallSeconds;  // process start to its end, teardown included
    long maxRssKiB;
};

ChildRun RunChild(const std::string& program) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("FOLIANT_BENCH_T0=", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    env.push_back("FOLIANT_BENCH_T0=" + std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec));
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, std::size_t(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = Since(start);
    long long shownNs = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(said.c_str(), "shown_ns %lld", &shownNs) != 1) {
        std::fprintf(stderr, "%s did not show its window\n", program.c_str());
        std::exit(1);
    }
    return {double(shownNs) / 1e9, wall, usage.ru_maxrss};
}

template <class T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 4. Cold start, alternating the two programs so that both see the same machine state. Runs
// before this process grows: a child's peak memory counts this process's size at the spawn.
std::vector<Row> ColdStart() {
    const std::string dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    const std::string ourProgram = dir + "/foliant_coldstart";
    const std::string minimalProgram = dir + "/minimal_window";
    RunChild(ourProgram);
    RunChild(minimalProgram);
    std::vector<double> ourShown, minShown, ourWall, minWall;
    std::vector<long> ourRss, minRss;
    const int starts = 10;
    for (int i = 0; i < starts; ++i) {
        const ChildRun ours = RunChild(ourProgram);
        const ChildRun minimal = RunChild(minimalProgram);
        ourShown.push_back(ours.shownSeconds);
        ourWall.push_back(ours.wallSeconds);
        ourRss.push_back(ours.maxRssKiB);
        minShown.push_back(minimal.shownSeconds);
        minWall.push_back(minimal.wallSeconds);
        minRss.push_back(minimal.maxRssKiB);
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    if (Median(minRss) <= self.ru_maxrss) {
        std::fprintf(stderr, "warning: the peak memory figures are this process's own size\n");
    }
    return {
        {"cold start to window shown (median)", Median(ourShown), Median(minShown), 1.2, "ms", 1e3},
        {"cold start, whole process (median)", Median(ourWall), Median(minWall), 1.2, "ms", 1e3},
        {"cold start peak memory (median)", double(Median(ourRss)), double(Median(minRss)), 1.2,
         "MB", 1.0 / 1024},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::vector<Row> coldStart = ColdStart();
    QApplication app(argc, argv);
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("foliant-editor-bench-" + std::to_string(getpid())))
                                   .string();
    std::filesystem::create_directories(folder);

    FoliantCode doc;
    QtUi ui;
    EditForm form(doc, ui);
    ui.SetParentWindow(&form);
    Main(doc, form);
    QApplication::processEvents();
    BookTextEdit& area = *form.BookText;
    QPlainTextEdit bare;
    LikeEditingArea(bare, area);
    QApplication::processEvents();

    std::vector<Row> rows;
    const Book small = WriteBook(doc.CodeTable, 10 << 10, folder + "/small.txt");
    const Book mid = WriteBook(doc.CodeTable, 1 << 20, folder + "/mid.txt");
    const Book large = WriteBook(doc.CodeTable, 10 << 20, folder + "/large.txt");

    // 1. Loading into the window, first paint included.
    for (const Book* book : {&mid, &large}) {
        Contender ours{[&] { doc.ResetBook(); },
                       [&] {
                           doc.LoadBookFile(book->path);
                           Paint(area);
                       }};
        Contender base{[&] { bare.setPlainText(QString()); },
                       [&] {
                           bare.setPlainText(book->shown);
                           Paint(bare);
                       }};
        Race(book == &mid ? 7 : 3, {&ours, &base});
        if (area.toPlainText() != book->shown) {
            std::fprintf(stderr, "the window does not show the book that was written\n");
            return 1;
        }
        rows.push_back({"load " + std::to_string(book->display.size() >> 20) + " MiB + first paint",
                        ours.best, base.best, 1.3, "ms", 1e3, ours.faults, base.faults,
                        ours.cpu / base.cpu});
    }

    // 2. Taking the text back for a save (the window holds the large book from step 1).
    Contender take{{}, [&] { Keep(area.Text()); }};
    Contender plainText{{}, [&] { Keep(bare.toPlainText()); }};
    Race(5, {&take, &plainText});
    rows.push_back({"take text for save, 10 MiB", take.best, plainText.best, 1.25, "ms", 1e3,
                    take.faults, plainText.faults, take.cpu / plainText.cpu});

    // 3. Typing at the end of a large book against a small one.
    const int keys = 200;
    Contender typeSmall = Typing(doc, area, small.path, keys);
    Contender typeLarge = Typing(doc, area, large.path, keys);
    Race(3, {&typeSmall, &typeLarge});
    rows.push_back({"keystroke at end, 10 MiB vs 10 KiB", typeLarge.best / keys,
                    typeSmall.best / keys, 3.0, "us", 1e6, -1, -1, typeLarge.cpu / typeSmall.cpu});

    rows.insert(rows.end(), coldStart.begin(), coldStart.end());
    PrintRows(rows);

    // Where the time of the load and the save goes, each part alone.
    const auto print = [](const char* name, const Contender& part) {
        std::printf("  %-52s %9.2f %9.2f %8ld\n", name, part.best * 1e3, part.cpu * 1e3,
                    part.faults);
    };
    MemoryTextArea memory;
    FoliantCode core;
    core.CodeTable = doc.CodeTable;
    core.AttachTextArea(memory);
    core.ResetBook();
    for (const Book* book : {&mid, &large}) {
        std::printf("\nparts of the load, %2zu MiB %35s %9s %8s\n", book->display.size() >> 20,
                    "wall ms", "cpu ms", "faults");
        std::pair<const char*, Contender> loadParts[] = {
            {"read file + codes to tags (core, in memory)",
             {[&] { core.ResetBook(); }, [&] { core.LoadBookFile(book->path); }}},
            {"book bytes to QString", {{}, [&] { Keep(ShownText(book->display)); }}},
            {"bare setPlainText",
             {[&] { bare.setPlainText(QString()); }, [&] { bare.setPlainText(book->shown); }}},
            {"editing area SetText (conversion)",
             {[&] { area.SetText({}); }, [&] { area.SetText(book->display); }}},
            {"editing area first paint after SetText",
             {[&] {
                  area.SetText({});
                  area.SetText(book->display);
              },
              [&] { Paint(area); }}},
            {"editing area SetText of the same text (no change)",
             {{}, [&] { area.SetText(book->display); }}},
        };
        std::vector<Contender*> contenders;
        for (auto& [name, part] : loadParts) {
            contenders.push_back(&part);
        }
        Race(book == &mid ? 5 : 3, contenders);
        for (const auto& [name, part] : loadParts) {
            print(name, part);
        }
    }

    std::printf("\nparts of taking the text, 10 MiB\n");
    const QString raw = area.document()->toRawText();
    std::pair<const char*, Contender> takeParts[] = {
        {"document toRawText", {{}, [&] { Keep(area.document()->toRawText()); }}},
        {"QString to book bytes",
         {{},
          [&] {
              std::string bytes(std::size_t(raw.size()) * 2, '\0');
              bytes.resize(DisplayToBook(
                  std::u16string_view(reinterpret_cast<const char16_t*>(raw.constData()),
                                      std::size_t(raw.size())),
                  u'\n', bytes.data()));
              Keep(bytes);
          }}},
        {"editing area Text()", {{}, [&] { Keep(area.Text()); }}},
        {"bare toPlainText()", {{}, [&] { Keep(bare.toPlainText()); }}},
    };
    std::vector<Contender*> contenders;
    for (auto& [name, part] : takeParts) {
        contenders.push_back(&part);
    }
    Race(5, contenders);
    for (const auto& [name, part] : takeParts) {
        print(name, part);
    }

    std::filesystem::remove_all(folder);
    return 0;
}
