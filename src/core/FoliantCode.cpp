#include "core/FoliantCode.h"

#include "core/BookFile.h"
#include "core/Translate.h"
#include "util/SafeFile.h"

namespace foliant {

void FoliantCode::ResetBook() {
    BookHeader = DefaultBookHeader();
    CurrentFile.clear();
    FindPos = 1;
    text_->SetText({});
}

bool FoliantCode::LoadBookFile(const std::string& path) {
    std::string storage;
    ParsedBook book;
    if (!ReadBook(path, storage, book, ErrorDescription)) {
        return false;
    }
    std::string display = CodesToTags(CodeTable, book.Text);
    // The file's bytes are no longer needed: free them (assigning an empty string would keep the
    // buffer) before the editing area makes its own copy.
    std::string().swap(storage);
    BookHeader = book.Header;
    PageCount = book.PageCount;
    text_->SetText(display);
    return true;
}

bool FoliantCode::SaveBookFile(const std::string& path) {
    std::string codes = TagsToCodes(CodeTable, text_->Text());
    if (codes.empty() || codes.back() != kPageEndByte) {
        codes.push_back(kPageEndByte);
    }
    std::string prefix;
    std::int16_t pages = 0;
    if (!BuildBookPrefix(BookHeader, codes, prefix, pages, ErrorDescription) ||
        !ReplaceFileContents(path, {prefix, codes}, ErrorDescription)) {
        return false;
    }
    PageCount = pages;
    return true;
}

} // namespace foliant
