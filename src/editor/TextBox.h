#pragma once

// The editing area as the editor's commands see it: the whole text and the selection, counted
// in book characters (one per byte; a line break is the two characters CR LF). Setting the text
// or the selected text runs the change notification.

#include "core/TextArea.h"

#include <cstddef>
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

} // namespace foliant
