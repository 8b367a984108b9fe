// The editor's start-up exactly as the program does it, ending as soon as the editing area has
// painted for the first time; editor_bench runs it to time the cold start.
#include "app/Editor.h"

#include "FirstPaint.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    foliant::QtUi ui;
    foliant::Editor editor(ui);
    foliant::bench::FirstPaint watcher;
    editor.form.BookText->viewport()->installEventFilter(&watcher);
    editor.Start();
    // A window that never paints would otherwise hang the benchmark.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
