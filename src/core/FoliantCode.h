#pragma once

// The one open book: its header values, its file, whether it changed, and the little state the
// commands keep between two user actions. The text itself lives only in the editing area.

#include "core/BookHeader.h"
#include "core/CodeTable.h"
#include "core/TextArea.h"

#include <array>
#include <cstdint>
#include <string>

namespace foliant {

inline constexpr std::int32_t kMustExist = 1;
inline constexpr std::int32_t kConfirmOverwrite = 2;
inline constexpr std::size_t kRecentMax = 4;

class FoliantCode {
public:
    foliant::BookHeader BookHeader;
    std::int16_t PageCount = 0;
    std::string CurrentFile;
    bool Modified = false;
    std::string FindText;
    std::int32_t FindPos = 1;
    bool ResizeBusy = false;
    std::array<std::string, kRecentMax> RecentFiles;
    std::int16_t RecentCount = 0;
    std::int32_t DialogMode = 0;
    bool DialogCancelled = false;
    foliant::CodeTable CodeTable;

    // The description of the last failed load or save.
    std::string ErrorDescription;

    // The editing area whose text is the book's text; it must outlive the document.
    void AttachTextArea(TextArea& area) { text_ = &area; }
    TextArea& BookText() const { return *text_; }

    // Turns the document into a new, empty book.
    void ResetBook();

    // The change notification of the editing area.
    void BookText_Change() { Modified = true; }

    // Reads a book file into the header and the editing area. On failure nothing changes and
    // ErrorDescription says why.
    bool LoadBookFile(const std::string& path);

    // Writes the header and the editing area's text as a book file; the old file at path is
    // replaced only by a complete new one.
    bool SaveBookFile(const std::string& path);

private:
    TextArea* text_ = nullptr;
};

} // namespace foliant
