#pragma once

// The texts that report a failed load or save, shared by the editor's commands and the
// command-line tool. The description stands on a line of its own.

#include <string>
#include <string_view>

namespace foliant {

inline std::string LoadErrorMessage(std::string_view path, std::string_view description,
                                    std::string_view lineBreak = "\r\n") {
    return "Error loading book '" + std::string(path) + "'!" + std::string(lineBreak) +
           std::string(description);
}

inline std::string SaveErrorMessage(std::string_view path, std::string_view description,
                                    std::string_view lineBreak = "\r\n") {
    return "Error saving book '" + std::string(path) + "'!" + std::string(lineBreak) +
           std::string(description);
}

} // namespace foliant
