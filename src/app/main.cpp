// The editor's entry point: the application object, the main window, then start-up.
#include "app/QtUi.h"
#include "commands/FileCommands.h"
#include "core/Startup.h"
#include "editor/EditForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Foliant");
    QApplication::setOrganizationName("Foliant");
    QApplication::setDesktopFileName("foliant");

    foliant::FoliantCode doc;
    foliant::QtUi ui;
    foliant::EditForm form(doc, ui);
    QApplication::setWindowIcon(form.windowIcon());
    foliant::FileCommands commands(doc, ui, form, form);
    form.SetDocumentCommands(&commands);
    ui.SetParentWindow(&form);
    ui.SetDocument(&doc);
    foliant::Main(doc, form);
    return QApplication::exec();
}
