#include "app/Editor.h"

#include "core/Startup.h"

namespace foliant {

Editor::Editor(QtUi& ui) : form(doc, ui), commands(doc, ui, form, form) {
    form.SetDocumentCommands(&commands);
    ui.SetParentWindow(&form);
    ui.SetDocument(&doc);
}

void Editor::Start() {
    Main(doc, form);
}

} // namespace foliant
