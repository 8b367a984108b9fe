#pragma once

// The user-interface operations through Qt: message and input boxes, the clipboard, starting
// a program and ending this one.

#include "editor/Ui.h"

class QWidget;

namespace foliant {

class QtUi : public Ui {
public:
    // Boxes are shown over the window, once there is one.
    void SetParentWindow(QWidget* window) { parent_ = window; }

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
};

} // namespace foliant
