/*
 * Makes a uniquely named folder under the system temporary folder and, on destruction, removes it
 * with everything inside, ignoring errors through an error_code. Listing gives the folder's entry
 * names sorted and joined by spaces. WriteFile and ReadFile move whole files as raw bytes and
 * throw on failure.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace foliant::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "foliant-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed and then
    // becomes the path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore write access first, so that folders a test locked can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinked folders are skipped, so the permission change stays on folders inside the
        // tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Listing() const {
    // The set sorts the names, so the listing does not depend on the order the folder is read in.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.insert(entry.path().filename().string());
    }
    std::string out;
    for (const auto& name : names) {
        // Names "a" and "b" give "a b"; an empty folder gives an empty string.
        out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // A file that failed to open also fails the write, so one check after writing covers both
    // cases.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace foliant::test
