#pragma once

// Whole-file reading and crash-safe replacement of a file. Failures return false and leave a
// short description ("No such file or directory", "not a regular file").

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace foliant {

// Reads the whole of a regular file. Refuses anything else (a FIFO would block, a directory
// has no bytes) and files larger than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::uint64_t maxBytes = UINT64_MAX);

// Replaces the file at path with the pieces, one after another: writes a temporary file beside the
// target, flushes it to disk and renames it over the target in one step, so the old file stays
// whole until the new one is complete. Follows a symlink to its target, keeps an existing file's
// permissions, and refuses an existing file that may not be written. On failure no temporary file
// remains. The temporary file is ".NAME.foliant-save" beside the target, or tempName there.
bool ReplaceFileContents(const std::string& path, std::initializer_list<std::string_view> pieces,
                         std::string& error, std::string_view tempName = {});

} // namespace foliant
