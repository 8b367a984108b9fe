#pragma once

// The editing area as the editor's commands see it: the whole text and the selection, counted
// in book characters (one per byte; a line break is the two characters CR LF). Setting the text
// or the selected text runs the change notification.

#include "core/TextArea.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace foliant {

class TextBox : public TextArea {
public:
    // Characters before the caret or the selection.
    virtual std::size_t SelStart() const = 0;
    // Moves the caret; leaves no selection.
    virtual void SetSelStart(std::size_t start) = 0;
    virtual std::size_t SelLength() const = 0;
    // Selects this many characters from SelStart.
    virtual void SetSelLength(std::size_t length) = 0;
    virtual std::string SelText() const = 0;
    // Replaces the selection and leaves the caret after the new text.
    virtual void SetSelText(std::string_view text) = 0;
    // The length of Text without making a copy of it.
    virtual std::size_t Length() const = 0;
};

// A text box in memory, for tests of the commands.
class MemoryTextBox : public TextBox {
public:
    std::function<void()> Changed;

    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override {
        if (text != text_) {
            text_.assign(text);
            start_ = length_ = 0;
            Notify();
        }
    }
    std::size_t SelStart() const override { return start_; }
    void SetSelStart(std::size_t start) override {
        start_ = std::min(start, text_.size());
        length_ = 0;
    }
    std::size_t SelLength() const override { return length_; }
    void SetSelLength(std::size_t length) override {
        length_ = std::min(length, text_.size() - start_);
    }
    std::string SelText() const override { return text_.substr(start_, length_); }
    void SetSelText(std::string_view text) override {
        if (length_ == 0 && text.empty()) {
            return;
        }
        text_.replace(start_, length_, text);
        start_ += text.size();
        length_ = 0;
        Notify();
    }
    std::size_t Length() const override { return text_.size(); }

private:
    void Notify() {
        if (Changed) {
            Changed();
        }
    }
    std::string text_;
    std::size_t start_ = 0;
    std::size_t length_ = 0;
};

} // namespace foliant
