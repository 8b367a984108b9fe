#pragma once

// The editor put together: the open book, the main window, the file commands and the user
// interface, wired as the program runs them. The program, its benchmarks and its end-to-end
// tests all start the editor through this one piece.

#include "app/QtUi.h"
#include "commands/FileCommands.h"
#include "core/FoliantCode.h"
#include "editor/EditForm.h"

namespace foliant {

class Editor {
public:
    // ui must outlive the editor; a test may hand in a QtUi with its own program folder. Also
    // gives the application its name, organisation and icon.
    explicit Editor(QtUi& ui);

    // Start-up: fills the code table, reads the settings, resets the book, shows the window.
    void Start();

    FoliantCode doc;
    EditForm form;
    FileCommands commands;
};

} // namespace foliant
