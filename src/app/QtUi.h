#pragma once

// The user-interface operations through Qt: message and input boxes, the clipboard, starting
// a program and ending this one.

#include "editor/Ui.h"

class QWidget;

namespace foliant {

class FoliantCode;
class FileForm;
class ParaForm;

class QtUi : public Ui {
public:
    // Boxes are shown over the window, once there is one.
    void SetParentWindow(QWidget* window) { parent_ = window; }
    // The open book, for the dialogs; they are created on first use and then kept.
    void SetDocument(FoliantCode* doc) { doc_ = doc; }

    Answer MessageBox(const std::string& prompt, Buttons buttons, Icon icon,
                      const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& bookText) override;
    bool StartProgram(const std::string& program, const std::string& argument,
                      std::string& error) override;
    std::string ProgramFolder() override;
    void EndProgram() override;
    bool ShowFileDialog(const std::string& purpose, std::int32_t mode, std::string& path) override;
    void ShowParameterDialog() override;

private:
    QWidget* parent_ = nullptr;
    FoliantCode* doc_ = nullptr;
    FileForm* fileForm_ = nullptr;
    ParaForm* paraForm_ = nullptr;
};

} // namespace foliant
