#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace foliant::test {

Answer ScriptedUi::MessageBox(const std::string& prompt, Buttons buttons, Icon icon,
                              const std::string& title) {
    prompts.push_back(Message(prompt, buttons, icon, title));
    // Only an Ok-only box may come without a scripted answer.
    if (answers.empty()) {
        if (buttons == Buttons::Ok) {
            return Answer::Ok; // a plain message needs no scripted answer
        }
        ADD_FAILURE() << "unexpected question: " << prompt;
        // After reporting the failure it returns Cancel so that the code under test can go on.
        return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedUi::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) {
    // The default answer is logged, and the last field is true here, while Message sets it false
    // for plain messages.
    prompts.push_back({prompt, Buttons::Ok, Icon::None, title, defaultAnswer, true});
    if (inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return {};
    }
    std::string answer = inputs.front();
    inputs.pop_front();
    return answer;
}

bool ScriptedUi::StartProgram(const std::string& program, const std::string& argument,
                              std::string& error) {
    started.emplace_back(program, argument);
    // The call is logged whether or not it succeeds, and a failure reports the system's
    // missing-file text.
    if (!startSucceeds) {
        error = "No such file or directory";
    }
    return startSucceeds;
}

bool ScriptedUi::ShowFileDialog(const std::string& purpose, std::int32_t mode, std::string& path) {
    // The path is logged as passed in, before any answer overwrites it, so tests can check the
    // starting path.
    chooserCalls.emplace_back(purpose, mode, path);
    if (chosen.empty()) {
        ADD_FAILURE() << "unexpected chooser: " << purpose;
        return false;
    }
    const std::optional<std::string> answer = chosen.front();
    chosen.pop_front();
    // A queued empty optional acts as a cancelled dialog and leaves path unchanged.
    if (!answer) {
        return false;
    }
    path = *answer;
    return true;
}

// Plain messages carry no default answer.
Prompt ScriptedUi::Message(std::string text, Buttons buttons, Icon icon, std::string title) {
    return {std::move(text), buttons, icon, std::move(title), {}, false};
}

} // namespace foliant::test
