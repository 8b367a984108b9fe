// The chooser's examination of a file's header on arbitrary files: the column is a title of 64
// bytes or one of the marks, and the book test decides which.
#include "chooser/FileListing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        const auto base = std::filesystem::exists("/dev/shm")
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        return (base / ("foliant-fuzz-header-" + std::to_string(::getpid()))).string();
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::string column = foliant::ExamineBookFile(path);
    const auto word = [&](std::size_t at) { return std::int16_t(data[at] | (data[at + 1] << 8)); };
    const bool book = size >= 240 && word(226) == 0 && word(228) <= 4;
    const std::string expected =
        book ? std::string(reinterpret_cast<const char*>(data), 64) : std::string("X");
    if (column != expected) {
        std::abort();
    }
    return 0;
}
