// The settings reader and the rewrite on arbitrary files: no crash, and a rewritten file reads
// back to the same list and is itself rewritten unchanged.
#include "settings/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// A recent-files menu whose show and hide calls do nothing, so the settings can be read without
// any window.
class NoMenu : public foliant::RecentMenu {
public:
    void ShowRecentItem(int, const std::string&) override {}
    void HideRecentItem(int) override {}
};

// Built once per process, since the static is set on the first call only. The process id in the
// name keeps fuzzing processes that run side by side apart, and /dev/shm is used when present so
// the repeated writes stay in memory.
std::string Folder() {
    static const std::string folder = [] {
        const auto base = std::filesystem::exists("/dev/shm")
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        const auto path = base / ("foliant-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// The whole file as raw bytes. A missing or unreadable file gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The fuzz input becomes the settings file. The first read and write turn it into the program's
// own form. The second read must give the same recent list, and writing that list again must
// reproduce the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/foliant.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    NoMenu menu;
    foliant::FoliantCode first;
    foliant::ReadSettings(first, menu, Folder(), "foliant.ini");
    foliant::WriteSettings(first, Folder(), "foliant.ini");
    // The normalised file that the second round must reproduce exactly.
    const std::string written = Slurp(path);
    foliant::FoliantCode second;
    foliant::ReadSettings(second, menu, Folder(), "foliant.ini");
    if (second.RecentCount != first.RecentCount || second.RecentFiles != first.RecentFiles) {
        std::abort();
    }
    foliant::WriteSettings(second, Folder(), "foliant.ini");
    // The run also aborts if a file named foliant.tin is left in the folder after the rewrite.
    if (Slurp(path) != written || std::filesystem::exists(Folder() + "/foliant.tin")) {
        std::abort();
    }
    return 0;
}
