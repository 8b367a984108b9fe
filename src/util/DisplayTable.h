#pragma once

// How the editing area and the dialogs show book characters: one displayed character for each
// byte value and back (the line break CR LF is the area's own line break). Printable ASCII shows
// as itself and bytes 128-255 as Windows-1252; control bytes, a lone CR or LF, 127 and the five
// values Windows-1252 leaves undefined show as visible stand-ins, so nothing is invisible and
// nothing collapses into a line break. A character without a byte becomes "?".

#include <cstddef>
#include <string>
#include <string_view>

namespace foliant {

inline constexpr char16_t kParagraphSeparator = 0x2029;

char16_t DisplayChar(unsigned char byte);

// The byte a displayed character stands for, or -1.
int BookByte(char16_t ch);

// True when text[i] and text[i + 1] are one character beyond the 16-bit range (which has no
// byte, and counts as one "?").
bool IsSurrogatePair(std::u16string_view text, std::size_t i);

// True for the stand-ins of control bytes and undefined values.
bool IsStandIn(char16_t ch);

// Book characters as displayed text; a CR LF pair becomes lineBreak. out must have room for
// bytes.size() characters; returns how many were written.
std::size_t BookToDisplay(std::string_view bytes, char16_t lineBreak, char16_t* out);

// Displayed text back to book characters, written to out, which must have room for the text's
// length plus one per separator; returns how many were written.
std::size_t DisplayToBook(std::u16string_view text, char16_t lineBreak, char* out);

// Text typed into the editing area with every character that has no byte made "?".
std::u16string TypedText(std::u16string_view text);

// Displayed text back to book characters, appended to out: separators (U+2029 and lineBreak)
// become CR LF, characters without a byte "?".
void DisplayToBook(std::u16string_view text, char16_t lineBreak, std::string& out);

// Text from outside the program (the clipboard, an input box): CR LF, a lone LF and a lone CR
// all become CR LF; characters map through the display table, the rest to "?".
std::string ForeignToBook(std::u16string_view text);

// Book characters as text for the desktop: CR LF becomes LF, the rest as displayed.
std::u16string BookToForeign(std::string_view bytes);

// UTF-8 text typed by the user (an input box) as book characters, as ForeignToBook does.
std::string Utf8ToBookText(std::string_view utf8);

// Book characters as UTF-8, as the editing area shows them (for messages and input boxes).
std::string BookTextToUtf8(std::string_view bytes);

} // namespace foliant
