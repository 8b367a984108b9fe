// The editor's start-up exactly as the program does it, ending as soon as the editing area has
// painted for the first time; editor_bench runs it to time the cold start.
#include "app/Editor.h"
#include "commands/FileCommands.h"
#include "core/Startup.h"
#include "editor/EditForm.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Reports, on the first paint of the watched widget, the nanoseconds since the moment the
// parent put in FOLIANT_BENCH_T0 (CLOCK_MONOTONIC), then leaves the event loop.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const char* start = std::getenv("FOLIANT_BENCH_T0");
            const long long t0 = start != nullptr ? std::atoll(start) : 0;
            std::printf("shown_ns %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec - t0);
            std::fflush(stdout);
            // Not quit(): that closes the windows, and closing the editor writes its settings.
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Foliant");
    QApplication::setOrganizationName("Foliant");
    QApplication::setDesktopFileName("foliant");

    foliant::QtUi ui;
    foliant::Editor editor(ui);
    QApplication::setWindowIcon(editor.form.windowIcon());
    FirstPaint watcher;
    editor.form.BookText->viewport()->installEventFilter(&watcher);
    editor.Start();
    // A window that never paints would otherwise hang the benchmark.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
