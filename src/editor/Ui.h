#pragma once

// The modal interaction and the system services the program's logic asks of the window system.
// Texts are UTF-8, except clipboard texts, which are book characters (the implementation turns
// them into the desktop's text and back).

#include <cstdint>
#include <string>

namespace foliant {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Question, Warning, Error };
enum class Answer { Ok, Yes, No, Cancel };

inline constexpr const char* kApplicationTitle = "Foliant";

class Ui {
public:
    virtual ~Ui() = default;

    // A modal message box; an empty title shows the application's title.
    virtual Answer MessageBox(const std::string& prompt, Buttons buttons, Icon icon,
                              const std::string& title) = 0;
    // A modal input box with OK and Cancel; Cancel gives an empty text.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& bookText) = 0;
    // Starts program with one argument, detached and without a shell; false with a
    // description when it cannot be started.
    virtual bool StartProgram(const std::string& program, const std::string& argument,
                              std::string& error) = 0;
    virtual std::string ProgramFolder() = 0;
    // Ends the program at once.
    virtual void EndProgram() = 0;
    // Runs the book file chooser modally, starting from path: true with path holding the
    // accepted full path, false when the user cancelled (path unchanged).
    virtual bool ShowFileDialog(const std::string& purpose, std::int32_t mode,
                                std::string& path) = 0;
    // Runs the parameters dialog modally over the open book's header.
    virtual void ShowParameterDialog() = 0;
};

} // namespace foliant
