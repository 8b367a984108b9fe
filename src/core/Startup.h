#pragma once

// The start-up of the program: fills the code table, reads the settings, sets up an empty new
// book and shows the main window, in that order.

#include "core/FoliantCode.h"

#include <string>

namespace foliant {

inline constexpr const char* kSettingsFileName = "foliant.ini";

// What start-up needs of the main window, which exists (not yet shown) before it runs.
class StartupWindow {
public:
    virtual ~StartupWindow() = default;
    virtual void ReadSettings(const std::string& name) = 0;
    virtual void UpdateCaption() = 0;
    virtual void ShowWindow() = 0;
};

void Main(FoliantCode& doc, StartupWindow& window);

} // namespace foliant
