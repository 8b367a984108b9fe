#include "app/Editor.h"

#include "core/Startup.h"

#include <QApplication>

namespace foliant {

Editor::Editor(QtUi& ui) : form(doc, ui), commands(doc, ui, form, form) {
    // So that the desktop's task switcher shows the program by name, with its icon.
    QApplication::setApplicationName("Foliant");
    QApplication::setOrganizationName("Foliant");
    QApplication::setDesktopFileName("foliant");
    QApplication::setWindowIcon(form.windowIcon());
    form.SetDocumentCommands(&commands);
    ui.SetParentWindow(&form);
    ui.SetDocument(&doc);
}

void Editor::Start() {
    Main(doc, form);
}

} // namespace foliant
