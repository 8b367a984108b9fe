#pragma once

// Window sizes in twips (1/1440 inch, 15 to a pixel), the main window's minimum size and the
// size of the editing area that goes with a window size.

namespace foliant {

inline constexpr float kTwipsPerPixel = 15.0f;
inline constexpr float kMinFormWidth = 5000.0f;
inline constexpr float kMinFormHeight = 3000.0f;
inline constexpr float kDesignedFormWidth = 7275.0f;
inline constexpr float kDesignedFormHeight = 5370.0f;

inline float EditingAreaWidth(float formWidth) {
    return formWidth - 120.0f;
}

// Frame, caption and menu bar, then the toolbar and the status bar, taken off one after another
// in single precision.
inline float EditingAreaHeight(float formHeight) {
    float height = formHeight - 705.0f;
    height -= 420.0f;
    height -= 270.0f;
    return height;
}

inline int TwipsToPixels(float twips) {
    return int(twips / kTwipsPerPixel + 0.5f);
}

} // namespace foliant
