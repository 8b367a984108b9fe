// The editor's entry point: the application object, the editor, then start-up.
#include "app/Editor.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    foliant::QtUi ui;
    foliant::Editor editor(ui);
    editor.Start();
    return QApplication::exec();
}
