/*
 * Runs the foliant-book command line. RunBookTool handles help and picks one of four commands.
 * Each command parses its own arguments with ParseCommand and reports misuse by throwing
 * UsageError; only RunBookTool catches it, printing the usage and returning exit status 2. Info
 * reads books directly with ReadBook. Decode and Encode go through a ToolDocument, a FoliantCode
 * attached to an in-memory text area: a load leaves the display text in the area, and a save
 * encodes whatever text and header the document holds. File failures are reported on the error
 * stream and give exit status 1.
 */
#include "booktool/BookTool.h"

#include "booktool/Json.h"
#include "chooser/FileListing.h"
#include "core/BookFile.h"
#include "core/BookMessages.h"
#include "core/FoliantCode.h"
#include "util/Cp1252.h"
#include "util/SafeFile.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace foliant {
namespace {

// Printed alone for help, and after the message of every usage error.
constexpr std::string_view kUsage =
    R"(Usage: foliant-book COMMAND ...

  foliant-book info [--json] BOOK...
      Show the header, the page table and the text length of each book.
  foliant-book decode BOOK [-o FILE]
      Write the book's text as the editor shows it (tags, CR LF line breaks).
  foliant-book encode TEXT -o BOOK [--header-from BOOK2] [--title S] [--author S]
                      [--price N] [--unknown1 N] [--unknown2 N] [--unknown3 N]
      Write BOOK from display text (TEXT '-' reads standard input), as the editor saves it.
      The header is a new book's, or BOOK2's, with the given fields replaced.
  foliant-book list [--filter PATTERN] DIR
      List the folder's files as the editor's book chooser does: name and book title,
      "X" for a file that is no book, "e" for one that cannot be read, "?" past 100 files.
  foliant-book --help

Exit status: 0 success, 1 a book or file could not be read or written, 2 usage error.
)";

// Thrown by the argument checks of every command. Only RunBookTool catches it, printing the
// message and the usage and returning kExitUsage.
struct UsageError {
    std::string message;
};

// Positional arguments and options of one command. Options take "--name value" or
// "--name=value"; "--" ends the options.
struct CommandLine {
    // Arguments taken as no option, in order. This includes '-', the empty string and everything
    // after '--'.
    std::vector<std::string> positional;
    // One value per option name; giving a value option twice is a usage error.
    std::map<std::string, std::string> values;
    // Flags that were given; a repeated flag is simply stored once.
    std::set<std::string> flags;

    // Looks only at value options; flags are tested through flags.
    bool Has(const std::string& name) const { return values.count(name) != 0; }
};

// Scans args from index first (1 skips the command name) and sorts each argument into positional,
// flags or values. It throws UsageError for an unknown option, for a value option at the end with
// no value, and for a value option given twice. Example: {"encode", "in.txt", "-o", "out",
// "--title=Tale"} with first 1 gives positional {"in.txt"} and values {"-o": "out", "--title":
// "Tale"}.
CommandLine ParseCommand(const std::vector<std::string>& args, std::size_t first,
                         const std::set<std::string>& flagNames,
                         const std::set<std::string>& valueNames) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // '-' names standard input, so it stays positional, like any word that does not start with
        // '-'.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            line.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Only a double-dash option is split at '='. A single-dash '-o=x' keeps its whole text as
        // its name and is rejected as unknown.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // A flag written with '=value' does not count as the flag; unless the same name takes
        // values, it is reported as unknown.
        if (flagNames.count(name) != 0 && !value) {
            line.flags.insert(name);
        } else if (valueNames.count(name) != 0) {
            if (!value) {
                if (i + 1 >= args.size()) {
                    throw UsageError{"option " + name + " needs a value"};
                }
                // The next argument is taken as the value even when it starts with '-', so '-o
                // --json' sets -o to '--json'.
                value = args[++i];
            }
            if (line.Has(name)) {
                throw UsageError{"option " + name + " is given twice"};
            }
            line.values[name] = *value;
        } else {
            throw UsageError{"unknown option " + arg};
        }
    }
    return line;
}

// Parses into long long and only then checks the range of Int, so a value that fits long long but
// not Int is rejected with the allowed range. For std::int16_t, '40000' fails with 'from -32768 to
// 32767'. A value beyond long long already fails in from_chars.
template <class Int> Int ParseNumber(const std::string& name, const std::string& text) {
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars does not accept a leading '+', so one is skipped. A lone '+' and '+-5' are
    // left as they are and fail.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') {
        ++begin;
    }
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // begin == end catches empty text; stop != end catches trailing characters such as '12abc'.
    if (begin == end || ec != std::errc() || stop != end ||
        value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        throw UsageError{name + " takes a whole number from " +
                         std::to_string(std::numeric_limits<Int>::min()) + " to " +
                         std::to_string(std::numeric_limits<Int>::max()) + ", not '" + text + "'"};
    }
    return static_cast<Int>(value);
}

// Converts an option's UTF-8 to the Windows-1252 bytes a book holds. Utf8ToCp1252 leaves bad at 0
// for malformed UTF-8; otherwise it sets bad to the character that has no byte.
std::string ParseText(const std::string& name, const std::string& utf8) {
    std::string bytes;
    char32_t bad = 0;
    if (!Utf8ToCp1252(utf8, bytes, bad)) {
        if (bad == 0) {
            throw UsageError{name + " is not valid UTF-8"};
        }
        std::ostringstream hex;
        // Upper-case hex with no padding: a bad of 0x3A9 is shown as 'U+3A9'.
        hex << std::hex << std::uppercase << unsigned(bad);
        throw UsageError{name + ": the character U+" + hex.str() + " has no byte in a book"};
    }
    return bytes;
}

// A document over an in-memory editing area, set up as the editor's start-up sets it up.
struct ToolDocument {
    // Declared before doc, so the area is built first and destroyed after the document that is
    // attached to it.
    MemoryTextArea area;
    FoliantCode doc;
    // Sets up the codes, then the area, then calls ResetBook, which gives a new book's header.
    // Encode keeps that header unless --header-from loads another.
    ToolDocument() {
        AddStandardCodes(doc.CodeTable);
        doc.AttachTextArea(area);
        doc.ResetBook();
    }
};

// The header's text as one readable line: trailing blanks dropped, control bytes escaped.
std::string ReadableField(std::string_view bytes) {
    // find_last_not_of gives npos when the field is empty or all blanks. npos + 1 wraps to 0, so
    // the substring is then empty.
    const auto end = bytes.find_last_not_of(' ');
    const std::string json = JsonString(Cp1252ToUtf8(bytes.substr(0, end + 1)));
    // Reuses JsonString's escaping and cuts off its surrounding quotes, so quotes, backslashes and
    // control bytes show as escapes on the text line too.
    return json.substr(1, json.size() - 2);
}

// With json, each book is one object on one line. The path goes through LossyUtf8 because a file
// name need not be UTF-8. Title and author keep their trailing blanks here, which the text form
// drops.
void PrintInfo(std::ostream& out, const std::string& path, const ParsedBook& book, bool json) {
    const BookHeader& h = book.Header;
    if (json) {
        out << "{\"path\":" << JsonString(LossyUtf8(path))
            << ",\"title\":" << JsonString(Cp1252ToUtf8(h.Title.View()))
            << ",\"author\":" << JsonString(Cp1252ToUtf8(h.Author.View()))
            << ",\"price\":" << h.Price << ",\"unknown1\":" << h.Unknown1
            << ",\"unknown2\":" << h.Unknown2 << ",\"unknown3\":" << h.Unknown3
            << ",\"page_count\":" << book.PageCount << ",\"page_offsets\":[";
        // Writes a comma before every offset but the first.
        for (std::size_t i = 0; i < book.PageOffsets.size(); ++i) {
            out << (i == 0 ? "" : ",") << book.PageOffsets[i];
        }
        out << "],\"text_bytes\":" << book.Text.size() << "}\n";
        return;
    }
    out << "File:         " << path << "\n"
        << "Title:        " << ReadableField(h.Title.View()) << "\n"
        << "Author:       " << ReadableField(h.Author.View()) << "\n"
        << "Price:        " << h.Price << "\n"
        << "Unknown1:     " << h.Unknown1 << "\n"
        << "Unknown2:     " << h.Unknown2 << "\n"
        << "Unknown3:     " << h.Unknown3 << "\n"
        << "PageCount:    " << book.PageCount << "\n"
        << "PageOffsets: ";
    for (const auto offset : book.PageOffsets) {
        out << ' ' << offset;
    }
    out << "\nText length:  " << book.Text.size() << " bytes\n";
}

// Each book is read on its own. A book that fails is reported, sets status 1 and is skipped, and
// the others are still printed. In text form a blank line separates records, counted from the
// first record printed rather than the first path.
int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommand(args, 1, {"--json"}, {});
    if (line.positional.empty()) {
        throw UsageError{"info needs at least one BOOK"};
    }
    const bool json = line.flags.count("--json") != 0;
    int status = kExitOk;
    bool first = true;
    for (const auto& path : line.positional) {
        std::string storage;
        std::string error;
        ParsedBook book;
        if (!ReadBook(path, storage, book, error)) {
            err << "foliant-book: " << LoadErrorMessage(path, error, "\n") << "\n";
            status = kExitFileError;
            continue;
        }
        if (!json && !first) {
            out << "\n";
        }
        first = false;
        PrintInfo(out, path, book, json);
    }
    return status;
}

// Loads through the editor's reader, so the area then holds the display text. That text goes to
// out or, with -o, replaces the file's contents.
int Decode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommand(args, 1, {}, {"-o"});
    if (line.positional.size() != 1) {
        throw UsageError{"decode takes one BOOK"};
    }
    const std::string& path = line.positional.front();
    ToolDocument tool;
    if (!tool.doc.LoadBookFile(path)) {
        err << "foliant-book: " << LoadErrorMessage(path, tool.doc.ErrorDescription, "\n") << "\n";
        return kExitFileError;
    }
    const std::string text = tool.area.Text();
    if (!line.Has("-o")) {
        out.write(text.data(), std::streamsize(text.size()));
        return kExitOk;
    }
    const std::string& target = line.values.at("-o");
    std::string error;
    if (!ReplaceFileContents(target, {text}, error)) {
        err << "foliant-book: Error writing '" << target << "'!\n" << error << "\n";
        return kExitFileError;
    }
    return kExitOk;
}

// Parses every option before touching any file, then reads TEXT and optionally takes the header of
// --header-from. It replaces the fields given and saves through the editor's writer. Example:
// '--unknown2 70000' is rejected by the int16 range before TEXT is opened.
int Encode(const std::vector<std::string>& args, std::istream& in, std::ostream& err) {
    const CommandLine line = ParseCommand(args, 1, {},
                                          {"-o", "--header-from", "--title", "--author", "--price",
                                           "--unknown1", "--unknown2", "--unknown3"});
    if (line.positional.size() != 1) {
        throw UsageError{"encode takes one TEXT"};
    }
    if (!line.Has("-o")) {
        throw UsageError{"encode needs -o BOOK"};
    }
    // Every argument is checked before anything is read or written.
    std::optional<std::string> title;
    std::optional<std::string> author;
    std::optional<std::int32_t> price;
    // Entry i holds the value of --unknown{i+1}.
    std::optional<std::int16_t> unknown[3];
    if (line.Has("--title")) {
        title = ParseText("--title", line.values.at("--title"));
    }
    if (line.Has("--author")) {
        author = ParseText("--author", line.values.at("--author"));
    }
    if (line.Has("--price")) {
        price = ParseNumber<std::int32_t>("--price", line.values.at("--price"));
    }
    for (int i = 0; i < 3; ++i) {
        const std::string name = "--unknown" + std::to_string(i + 1);
        if (line.Has(name)) {
            unknown[i] = ParseNumber<std::int16_t>(name, line.values.at(name));
        }
    }

    const std::string& source = line.positional.front();
    std::string text;
    if (source == "-") {
        // Standard input is read whole, as raw bytes, up to end of input.
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (std::string error; !ReadWholeFile(source, text, error)) {
        err << "foliant-book: Error reading '" << source << "'!\n" << error << "\n";
        return kExitFileError;
    }

    ToolDocument tool;
    // Loading also puts that book's text in the area; SetText below replaces it, so only the
    // loaded header stays.
    if (line.Has("--header-from")) {
        const std::string& headerBook = line.values.at("--header-from");
        if (!tool.doc.LoadBookFile(headerBook)) {
            err << "foliant-book: " << LoadErrorMessage(headerBook, tool.doc.ErrorDescription, "\n")
                << "\n";
            return kExitFileError;
        }
    }
    // A reference into the document, so the assignments below change what SaveBookFile writes.
    BookHeader& header = tool.doc.BookHeader;
    if (title) {
        header.Title.Assign(*title);
    }
    if (author) {
        header.Author.Assign(*author);
    }
    if (price) {
        header.Price = *price;
    }
    // Pairs entry i of unknown with the header field it replaces. Fields not given keep the new or
    // loaded value.
    std::int16_t* fields[3] = {&header.Unknown1, &header.Unknown2, &header.Unknown3};
    for (int i = 0; i < 3; ++i) {
        if (unknown[i]) {
            *fields[i] = *unknown[i];
        }
    }
    // The text goes in after the header is set; SaveBookFile then encodes the area's text together
    // with that header.
    tool.area.SetText(text);
    const std::string& target = line.values.at("-o");
    if (!tool.doc.SaveBookFile(target)) {
        err << "foliant-book: " << SaveErrorMessage(target, tool.doc.ErrorDescription, "\n")
            << "\n";
        return kExitFileError;
    }
    return kExitOk;
}

// The folder is checked first, so a missing folder or a plain file gives status 1 rather than an
// empty list.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommand(args, 1, {}, {"--filter"});
    if (line.positional.size() != 1) {
        throw UsageError{"list takes one DIR"};
    }
    const std::string& folder = line.positional.front();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "foliant-book: Error listing '" << folder << "'!\n"
            << (ec ? ec.message() : std::string("Not a directory")) << "\n";
        return kExitFileError;
    }
    // Without --filter every file is listed with '*.*', the same pattern the file dialog falls
    // back to.
    const std::string pattern = line.Has("--filter") ? line.values.at("--filter") : "*.*";
    for (const FileEntry& entry : ListBookFiles(folder, pattern)) {
        out << EntryLine(entry) << "\n";
    }
    return kExitOk;
}

} // namespace

// Takes the arguments after the program name. Help is looked for before the command is checked:
// '--help' or '-h' anywhere, even as another option's value, prints the usage and returns 0. So
// 'frob --help' does not report an unknown command.
int RunBookTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    try {
        if (args.empty()) {
            throw UsageError{"no command given"};
        }
        const std::string& command = args.front();
        if (command == "--help" || command == "-h" || command == "help") {
            out << kUsage;
            return kExitOk;
        }
        for (const auto& arg : args) {
            if (arg == "--help" || arg == "-h") {
                out << kUsage;
                return kExitOk;
            }
        }
        if (command == "info") {
            return Info(args, out, err);
        }
        if (command == "decode") {
            return Decode(args, out, err);
        }
        if (command == "encode") {
            return Encode(args, in, err);
        }
        if (command == "list") {
            return List(args, out, err);
        }
        throw UsageError{"unknown command '" + command + "'"};
    } catch (const UsageError& usage) {
        err << "foliant-book: " << usage.message << "\n\n" << kUsage;
        return kExitUsage;
    }
}

} // namespace foliant
