// Peak memory of loading a very large book into the real main window against a bare
// QPlainTextEdit that holds the same display text. Each side runs as a child process of its
// own, so that each peak is that side's alone; the parent stays small, since a child started
// from it begins with the parent's size counted. Prints both peaks, the ratio and whether the
// target is met, then where the window's memory goes.
//
//   big_book_bench [MiB] [rounds]       the comparison (default 100 MiB, 2 rounds)
//   big_book_bench --make BOOK SHOWN MiB  writes the book and its display text (UTF-16)
//   big_book_bench --window BOOK CHARS    loads the book into the main window
//   big_book_bench --bare SHOWN           a bare QPlainTextEdit with the display text
//   big_book_bench --parts BOOK           the steps of the load one by one, with their memory
//   big_book_bench --chunked BOOK CHARS   a leaner way to fill the widget, for comparison
#include "BenchText.h"
#include "app/Editor.h"
#include "commands/FileCommands.h"
#include "core/BookFile.h"
#include "core/FoliantCode.h"
#include "core/Startup.h"
#include "core/Translate.h"
#include "editor/EditForm.h"
#include "util/DisplayTable.h"
#include "util/LargeBuffer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace foliant;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTarget = 1.3;
constexpr double kMiB = 1024.0 * 1024.0;

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The resident size now, which unlike the peak also goes down when memory is given back.
long CurrentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// A figure for the parent, one "key value" line each.
void Say(const char* key, double value) {
    std::printf("%s %.0f\n", key, value);
    std::fflush(stdout);
}

// Leaves at once: tearing down a window that holds a huge document would only take time, and
// closing the main window would write its settings.
[[noreturn]] void Leave(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void Paint(QWidget& widget) {
    widget.repaint();
    QApplication::processEvents();
}

// The realistic text with most ends of page taken out: a book file holds at most 32767 pages,
// and the text has one every 24 lines.
std::string BookText(std::size_t bytes) {
    std::string text = bench::RealisticDisplayText(bytes);
    std::size_t pages = std::count(text.begin(), text.end(), '~');
    const std::size_t keepEvery = pages / 30000 + 1;
    std::size_t seen = 0;
    const auto end = std::remove_if(text.begin(), text.end(),
                                    [&](char c) { return c == '~' && seen++ % keepEvery != 0; });
    text.erase(end, text.end());
    return text;
}

int Make(const std::string& bookPath, const std::string& shownPath, std::size_t mib) {
    MemoryTextArea area;
    FoliantCode doc;
    doc.AttachTextArea(area);
    AddStandardCodes(doc.CodeTable);
    doc.ResetBook();
    area.SetText(BookText(mib << 20));
    if (!doc.SaveBookFile(bookPath)) {
        std::fprintf(stderr, "cannot write %s: %s\n", bookPath.c_str(),
                     doc.ErrorDescription.c_str());
        return 1;
    }
    // What the window must show: the text as it reads back from the file.
    doc.ResetBook();
    if (!doc.LoadBookFile(bookPath)) {
        std::fprintf(stderr, "cannot read back %s: %s\n", bookPath.c_str(),
                     doc.ErrorDescription.c_str());
        return 1;
    }
    const std::string display = area.Text();
    area.SetText({});
    std::u16string shown(display.size(), u'\0');
    shown.resize(BookToDisplay(display, u'\n', shown.data()));
    std::ofstream out(shownPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(shown.data()), std::streamsize(shown.size() * 2));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", shownPath.c_str());
        return 1;
    }
    Say("file_bytes", double(std::filesystem::file_size(bookPath)));
    Say("display_bytes", double(display.size()));
    Say("display_chars", double(shown.size()));
    Say("lines", double(std::count(shown.begin(), shown.end(), u'\n') + 1));
    Say("pages", double(doc.PageCount));
    return 0;
}

// The program's start-up exactly as main() does it, then the book opened by the recent-books
// command, which reports a refusal in a message box as the user would see it.
int Window(int argc, char** argv, const std::string& bookPath, std::size_t chars) {
    QApplication app(argc, argv);
    QtUi ui;
    Editor editor(ui);
    FoliantCode& doc = editor.doc;
    EditForm& form = editor.form;
    FileCommands& commands = editor.commands;
    editor.Start();
    Paint(form);
    Say("started_kib", double(PeakKiB()));

    // A message box would wait for the user: record its text and close it.
    QTimer boxes;
    bool refused = false;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refused = true;
            std::printf(
                "message %s\n",
                box->text().toUtf8().replace("\r\n", " / ").replace('\n', " / ").constData());
            box->done(0);
        }
    });
    boxes.start(20);
    const auto start = Clock::now();
    commands.OpenRecentFile(bookPath);
    Paint(*form.BookText->viewport());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    boxes.stop();
    Say("peak_kib", double(PeakKiB()));
    Say("now_kib", double(CurrentKiB()));
    Say("load_ms", seconds * 1e3);
    if (refused) {
        std::printf("refused\n");
        Leave(0);
    }
    if (doc.CurrentFile != bookPath ||
        form.BookText->document()->characterCount() - 1 != qsizetype(chars)) {
        std::fprintf(stderr, "the window does not hold the book\n");
        Leave(1);
    }
    std::printf("loaded\n");
    Leave(0);
}

// The editing area's settings, nothing of ours.
void LikeEditingArea(QPlainTextEdit& bare) {
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.setUndoRedoEnabled(false);
    bare.resize(700, 500);
}

QString ReadShown(const std::string& shownPath) {
    const auto bytes = std::filesystem::file_size(shownPath);
    QString shown(qsizetype(bytes / 2), Qt::Uninitialized);
    std::ifstream in(shownPath, std::ios::binary);
    in.read(reinterpret_cast<char*>(shown.data()), std::streamsize(bytes));
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", shownPath.c_str());
        Leave(1);
    }
    return shown;
}

int Bare(int argc, char** argv, const std::string& shownPath) {
    QApplication app(argc, argv);
    QPlainTextEdit bare;
    LikeEditingArea(bare);
    bare.show();
    Paint(bare);
    Say("started_kib", double(PeakKiB()));
    const auto start = Clock::now();
    {
        const QString shown = ReadShown(shownPath);
        Say("string_kib", double(CurrentKiB()));
        bare.setPlainText(shown);
    }
    Paint(*bare.viewport());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Say("peak_kib", double(PeakKiB()));
    Say("now_kib", double(CurrentKiB()));
    Say("load_ms", seconds * 1e3);
    std::printf("loaded\n");
    Leave(0);
}

// The load as LoadBookFile and SetText do it, step by step, with the resident size after each.
int Parts(int argc, char** argv, const std::string& bookPath) {
    QApplication app(argc, argv);
    QPlainTextEdit area;
    LikeEditingArea(area);
    area.show();
    Paint(area);
    Say("base", double(CurrentKiB()));
    std::string storage;
    ParsedBook book;
    std::string error;
    if (!ReadBook(bookPath, storage, book, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        Leave(1);
    }
    Say("file_read", double(CurrentKiB()));
    CodeTable table;
    AddStandardCodes(table);
    std::string display = CodesToTags(table, book.Text);
    Say("translated", double(CurrentKiB()));
    storage = std::string(); // as LoadBookFile lets go of the file's bytes
    Say("file_freed", double(CurrentKiB()));
    std::string().swap(storage); // what really gives the buffer back
    Say("file_swapped", double(CurrentKiB()));
    QString shown(qsizetype(display.size()), Qt::Uninitialized);
    AdviseLarge(shown.data(), display.size() * sizeof(QChar));
    shown.truncate(
        qsizetype(BookToDisplay(display, u'\n', reinterpret_cast<char16_t*>(shown.data()))));
    Say("qstring", double(CurrentKiB()));
    area.setPlainText(shown);
    Say("document", double(CurrentKiB()));
    Paint(*area.viewport());
    Say("painted", double(CurrentKiB()));
    Say("peak", double(PeakKiB()));
    shown = QString();
    Say("qstring_freed", double(CurrentKiB()));
    std::string().swap(display);
    Say("translated_freed", double(CurrentKiB()));
    Leave(0);
}

// A possible way for the editing area to take a large text: the document built piece by piece
// from the book characters, so that the whole text never exists a second time as one QString.
int Chunked(int argc, char** argv, const std::string& bookPath, std::size_t chars) {
    QApplication app(argc, argv);
    QPlainTextEdit area;
    LikeEditingArea(area);
    area.show();
    Paint(area);
    const auto start = Clock::now();
    std::string display;
    {
        std::string storage;
        ParsedBook book;
        std::string error;
        if (!ReadBook(bookPath, storage, book, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            Leave(1);
        }
        CodeTable table;
        AddStandardCodes(table);
        display = CodesToTags(table, book.Text);
    }
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    QTextCursor cursor(area.document());
    cursor.beginEditBlock();
    for (std::size_t at = 0; at < display.size();) {
        std::size_t n = std::min(kPiece, display.size() - at);
        if (at + n < display.size() && display[at + n - 1] == '\r') {
            ++n; // a line break stays whole
        }
        QString piece(qsizetype(n), Qt::Uninitialized);
        piece.truncate(qsizetype(BookToDisplay(std::string_view(display).substr(at, n), u'\n',
                                               reinterpret_cast<char16_t*>(piece.data()))));
        cursor.insertText(piece);
        at += n;
    }
    cursor.endEditBlock();
    display = std::string();
    std::string().swap(display);
    area.moveCursor(QTextCursor::Start);
    Paint(*area.viewport());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (area.document()->characterCount() - 1 != qsizetype(chars)) {
        std::fprintf(stderr, "the pieces do not make the book\n");
        Leave(1);
    }
    Say("peak_kib", double(PeakKiB()));
    Say("load_ms", seconds * 1e3);
    Leave(0);
}

// The parent's side: runs a child and collects its "key value" lines and its peak.
struct Child {
    std::map<std::string, double> figures;
    std::vector<std::string> lines;
    long peakKiB = 0;
    bool ok = false;
    std::string how; // how it ended, when not well
};

Child Run(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) {
            env.emplace_back(*e);
        }
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv;
    for (std::string& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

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
    pid_t pid = 0;
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start the child\n");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, std::size_t(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);

    Child child;
    child.peakKiB = usage.ru_maxrss;
    for (std::size_t start = 0; start < said.size();) {
        std::size_t end = said.find('\n', start);
        end = end == std::string::npos ? said.size() : end;
        const std::string line = said.substr(start, end - start);
        child.lines.push_back(line);
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) {
            child.figures[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
        }
        start = end + 1;
    }
    if (WIFSIGNALED(status)) {
        child.how = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        child.how = "exit status " + std::to_string(WEXITSTATUS(status));
    } else {
        child.ok = true;
    }
    return child;
}

void Require(const Child& child, const char* what) {
    if (!child.ok) {
        std::fprintf(stderr, "%s failed: %s\n", what, child.how.c_str());
        std::exit(1);
    }
}

double MiB(double kib) {
    return kib / 1024.0;
}

int Compare(std::size_t mib, int rounds) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("foliant-big-book-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    const std::string book = folder + "/big.txt";
    const std::string shown = folder + "/big.utf16";
    const Child made = Run({"big_book_bench", "--make", book, shown, std::to_string(mib)});
    Require(made, "writing the book");
    const auto figure = [](const Child& child, const char* key) {
        const auto it = child.figures.find(key);
        return it == child.figures.end() ? -1.0 : it->second;
    };
    const std::size_t chars = std::size_t(figure(made, "display_chars"));
    std::printf("book: %.1f MiB file, %.1f MiB display text, %zu characters in the widget, "
                "%.0f lines, %.0f pages\n",
                figure(made, "file_bytes") / kMiB, figure(made, "display_bytes") / kMiB, chars,
                figure(made, "lines"), figure(made, "pages"));

    long oursBest = 0;
    long bareBest = 0;
    Child ours;
    Child bare;
    // Alternating, and the least peak of each side kept: the machine's state (file cache,
    // other work) weighs on both alike.
    for (int round = 0; round < rounds; ++round) {
        ours = Run({"big_book_bench", "--window", book, std::to_string(chars)});
        if (!ours.ok) {
            std::printf("window: %s (a crash, not a refusal)\n", ours.how.c_str());
            std::filesystem::remove_all(folder);
            return 1;
        }
        bare = Run({"big_book_bench", "--bare", shown});
        Require(bare, "the bare widget");
        for (const std::string& line : ours.lines) {
            if (line.rfind("message ", 0) == 0 || line == "refused") {
                std::printf("window: %s\n", line.c_str());
            }
        }
        std::printf("round %d: window %.1f MiB (load %.0f ms), bare %.1f MiB (load %.0f ms)\n",
                    round + 1, MiB(double(ours.peakKiB)), figure(ours, "load_ms"),
                    MiB(double(bare.peakKiB)), figure(bare, "load_ms"));
        oursBest = oursBest == 0 ? ours.peakKiB : std::min(oursBest, ours.peakKiB);
        bareBest = bareBest == 0 ? bare.peakKiB : std::min(bareBest, bare.peakKiB);
    }
    const double ratio = double(oursBest) / double(bareBest);
    std::printf("\n%-44s %10s %10s %6s %6s %5s\n", "measure", "foliant", "yardstick", "ratio",
                "target", "meets");
    std::printf("%-44s %6.1f MiB %6.1f MiB %6.2f %5.2fx %5s\n", "peak memory, book loaded + shown",
                MiB(double(oursBest)), MiB(double(bareBest)), ratio, kTarget,
                ratio <= kTarget ? "yes" : "NO");
    std::printf("%-44s %6.1f MiB %6.1f MiB\n", "  of which before the load (empty window)",
                MiB(figure(ours, "started_kib")), MiB(figure(bare, "started_kib")));
    std::printf("%-44s %6.1f MiB %6.1f MiB\n", "  resident after the load",
                MiB(figure(ours, "now_kib")), MiB(figure(bare, "now_kib")));

    const Child parts = Run({"big_book_bench", "--parts", book});
    Require(parts, "the parts of the load");
    std::printf("\nthe load step by step (resident MiB, and the change)\n");
    double last = figure(parts, "base");
    for (const char* step :
         {"base", "file_read", "translated", "file_freed", "file_swapped", "qstring", "document",
          "painted", "qstring_freed", "translated_freed"}) {
        const double now = figure(parts, step);
        std::printf("  %-20s %8.1f %+9.1f\n", step, MiB(now), MiB(now - last));
        last = now;
    }
    std::printf("  %-20s %8.1f\n", "peak", MiB(figure(parts, "peak")));

    const Child chunked = Run({"big_book_bench", "--chunked", book, std::to_string(chars)});
    Require(chunked, "the document built in pieces");
    std::printf(
        "\nwhat if: the document built from the book characters in 1 MiB pieces, the file's\n"
        "bytes given back before: peak %.1f MiB (%.2fx the bare widget), load %.0f ms\n",
        MiB(double(chunked.peakKiB)), double(chunked.peakKiB) / double(bareBest),
        figure(chunked, "load_ms"));
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--make" && argc == 5) {
        return Make(argv[2], argv[3], std::size_t(std::atol(argv[4])));
    }
    if (mode == "--window" && argc == 4) {
        return Window(1, argv, argv[2], std::size_t(std::atoll(argv[3])));
    }
    if (mode == "--bare" && argc == 3) {
        return Bare(1, argv, argv[2]);
    }
    if (mode == "--chunked" && argc == 4) {
        return Chunked(1, argv, argv[2], std::size_t(std::atoll(argv[3])));
    }
    if (mode == "--parts" && argc == 3) {
        return Parts(1, argv, argv[2]);
    }
    if (!mode.empty() && mode[0] == '-') {
        std::fprintf(stderr, "usage: big_book_bench [MiB] [rounds]\n");
        return 2;
    }
    const std::size_t mib = argc > 1 ? std::size_t(std::max(1, std::atoi(argv[1]))) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    return Compare(mib, rounds);
}
