#pragma once

// A user interface for tests: records every prompt and answers from queues. A prompt that no
// answer was queued for fails the test.

#include "editor/Ui.h"

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace foliant::test {

struct Prompt {
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    std::string title;
    std::string defaultAnswer; // input boxes only
    bool input = false;

    bool operator==(const Prompt&) const = default;
};

class ScriptedUi : public Ui {
public:
    std::vector<Prompt> prompts;
    std::deque<Answer> answers;
    std::deque<std::string> inputs;
    std::string clipboard; // book characters
    std::string folder;    // the program folder
    std::vector<std::pair<std::string, std::string>> started;
    bool startSucceeds = false;
    int ended = 0;
    // The chooser: every call as (purpose, mode, starting path); each answer a path, or none
    // for Cancel.
    std::vector<std::tuple<std::string, std::int32_t, std::string>> chooserCalls;
    std::deque<std::optional<std::string>> chosen;
    int parameterDialogs = 0;

    Answer MessageBox(const std::string& prompt, Buttons buttons, Icon icon,
                      const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(const std::string& bookText) override { clipboard = bookText; }
    bool StartProgram(const std::string& program, const std::string& argument,
                      std::string& error) override;
    std::string ProgramFolder() override { return folder; }
    void EndProgram() override { ++ended; }
    bool ShowFileDialog(const std::string& purpose, std::int32_t mode, std::string& path) override;
    void ShowParameterDialog() override { ++parameterDialogs; }

    // A message box as the program shows it.
    static Prompt Message(std::string text, Buttons buttons, Icon icon, std::string title);
};

} // namespace foliant::test
