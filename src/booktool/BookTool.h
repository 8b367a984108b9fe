#pragma once

// The command-line companion: information about books, and conversion between a book and its
// display text, through the same reader and writer as the editor.

#include <iosfwd>
#include <string>
#include <vector>

namespace foliant {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;

// Runs the tool with the arguments after the program name; returns the exit status.
int RunBookTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

} // namespace foliant
