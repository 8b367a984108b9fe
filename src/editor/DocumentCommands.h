#pragma once

// The commands of the main window that replace or write the whole book, or edit its header:
// the file commands and the parameters dialog, which live beside the editor.

namespace foliant {

class DocumentCommands {
public:
    virtual ~DocumentCommands() = default;
    virtual void New_Menu_Click() = 0;
    virtual void Load_Menu_Click() = 0;
    virtual void Save_Menu_Click() = 0;
    virtual void SaveAs_Menu_Click() = 0;
    // Recent entry n, 1 to 4.
    virtual void OldFile_Menu_Click(int n) = 0;
    virtual void Parameter_Menu_Click() = 0;
};

} // namespace foliant
