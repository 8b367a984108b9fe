// The smallest Qt program with the editor's kinds of widgets (a main window, three menus, a
// toolbar, a plain text area and a status bar), ending as soon as the text area has painted
// for the first time: the yardstick for the editor's cold start in editor_bench.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Minimal");

    QMainWindow window;
    window.setWindowTitle("Minimal - ");
    struct Menu {
        const char* title;
        std::vector<const char*> items;
    };
    const Menu menus[] = {
        {"&File", {"&New", "&Load", "&Save", "Save &As", "E&xit"}},
        {"&Edit", {"&Copy", "Cu&t", "&Paste", "&Find", "Find &Next", "Para&meters"}},
        {"&Insert", {"&End of Page", "&Center Line", "&Normal Font", "&Fancy Font"}},
    };
    for (const Menu& entry : menus) {
        QMenu* menu = window.menuBar()->addMenu(entry.title);
        for (const char* item : entry.items) {
            menu->addAction(item);
        }
    }
    QToolBar* toolBar = window.addToolBar("Toolbar");
    for (const char* item : {"New", "Load", "Save", "Copy", "Cut", "Paste", "Parameters"}) {
        toolBar->addAction(item);
    }
    auto* text = new QPlainTextEdit(&window);
    window.setCentralWidget(text);
    auto* status = new QStatusBar(&window);
    status->addWidget(new QLabel(status), 1);
    window.setStatusBar(status);
    window.resize(485, 358); // the editor's designed size

    foliant::bench::FirstPaint watcher;
    text->viewport()->installEventFilter(&watcher);
    window.show();
    // A window that never paints would otherwise hang the benchmark.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
