#pragma once

// What the document needs of the editing area: its whole text, in book characters (one per
// byte, line break CR LF). Setting the text runs the area's change notification when the text
// changes.

#include <functional>
#include <string>
#include <string_view>

namespace foliant {

class TextArea {
public:
    virtual ~TextArea() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

// A plain in-memory editing area, for the command-line tool and the tests.
class MemoryTextArea : public TextArea {
public:
    std::function<void()> Changed;

    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override {
        if (text == text_) {
            return;
        }
        text_.assign(text);
        if (Changed) {
            Changed();
        }
    }

private:
    std::string text_;
};

} // namespace foliant
