#pragma once

// The settings file ("foliant.ini" beside the program): a text file of CR LF lines in which only
// the "OldFile" entries are ours; every other line is carried through a rewrite unchanged.

#include "core/FoliantCode.h"
#include "settings/RecentFiles.h"

#include <string>
#include <string_view>

namespace foliant {

// One line of the settings file taken apart by the line rules.
struct SettingsLine {
    std::string key;     // lower case when the line held "="; otherwise the text as it stood
    std::string value;   // the text after the first "=", leading spaces removed
    std::string comment; // from the first ";" to the end of the line, or empty
    bool isOldFile;      // key is exactly "oldfile"
};

SettingsLine ParseSettingsLine(std::string_view line);

// Reads folder/name and pushes every OldFile line's value through AddRecentFile, in file order.
// Silent on any failure; what was pushed until then stays.
void ReadSettings(FoliantCode& doc, RecentMenu& menu, const std::string& folder,
                  const std::string& name);

// Rewrites folder/name with the current list through the temporary file folder/"foliant.tin",
// then renames it over in one step. Silent on any failure; on failure the old settings file is
// unchanged and no temporary file remains.
void WriteSettings(const FoliantCode& doc, const std::string& folder, const std::string& name);

} // namespace foliant
