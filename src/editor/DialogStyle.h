#pragma once

// What the program's dialogs share in look: places given in twips, and the bold caption font of
// their labels and buttons.

#include "editor/FormMetrics.h"

#include <QFont>
#include <QRect>

namespace foliant {

inline QRect TwipsRect(float left, float top, float width, float height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// Bold 8.25-point "MS Sans Serif" where it is installed; otherwise the style hint picks a
// sans-serif.
inline QFont CaptionFont() {
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace foliant
