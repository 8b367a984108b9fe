// The editor's entry point: the application object, the editor, then start-up.
#include "app/Editor.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Foliant");
    QApplication::setOrganizationName("Foliant");
    QApplication::setDesktopFileName("foliant");

    foliant::QtUi ui;
    foliant::Editor editor(ui);
    QApplication::setWindowIcon(editor.form.windowIcon());
    editor.Start();
    return QApplication::exec();
}
