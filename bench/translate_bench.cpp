// Translation in both directions and whole load/save against memcpy of the same size.
#include "BenchText.h"
#include "core/FoliantCode.h"
#include "core/Translate.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

using namespace foliant;

namespace {

// Decimal megabytes per second. For example, 1 MiB (1048576 bytes) taking 0.001 s gives about
// 1048.6 MB/s.
double MBps(std::size_t bytes, double seconds) {
    return double(bytes) / seconds / 1e6;
}

} // namespace

int main() {
    CodeTable table;
    AddStandardCodes(table);
    const std::string folder = (std::filesystem::temp_directory_path() / "foliant-bench").string();
    std::filesystem::create_directories(folder);

    std::printf("%-7s %-22s %12s %10s %14s\n", "size", "operation", "seconds", "MB/s", "x memcpy");
    std::map<std::string, std::map<std::size_t, double>> times;
    // The closing linearity table reads the 1 MiB and 32 MiB entries with at(), so both sizes must
    // stay in this list.
    const std::size_t sizes[] = {64 << 10, 1 << 20, 32 << 20};
    for (const std::size_t size : sizes) {
        const std::string display = bench::RealisticDisplayText(size);
        // The codes are built once, outside any timing, so the "codes to tags" rows time only that
        // conversion.
        const std::string codes = TagsToCodes(table, display);
        auto target = std::make_unique<char[]>(size);
        // Writes every byte of the target before any timing, so the timed copies write into memory
        // already in use.
        std::memset(target.get(), 1, size);
        // This copy time is the baseline: each row's "x memcpy" column divides by it.
        const double copy = bench::BestSeconds([&] {
            std::memcpy(target.get(), display.data(), size);
            bench::Keep(target);
        });

        MemoryTextArea area;
        FoliantCode doc;
        doc.CodeTable = table;
        doc.AttachTextArea(area);
        doc.ResetBook();
        area.SetText(display);
        const std::string path = folder + "/bench.txt";
        // This first save writes the file that "load book file" reads. Its result is not checked
        // here.
        doc.SaveBookFile(path);

        const std::pair<const char*, std::function<void()>> work[] = {
            {"memcpy", [&] { std::memcpy(target.get(), display.data(), size); }},
            {"tags to codes", [&] { bench::Keep(TagsToCodes(table, display)); }},
            {"codes to tags", [&] { bench::Keep(CodesToTags(table, codes)); }},
            {"tags to codes by entry", [&] { bench::Keep(TagsToCodesByEntry(table, display)); }},
            {"codes to tags by entry", [&] { bench::Keep(CodesToTagsByEntry(table, codes)); }},
            {"save book file", [&] { doc.SaveBookFile(path); }},
            {"load book file", [&] { doc.LoadBookFile(path); }},
        };
        for (const auto& [name, fn] : work) {
            // The memcpy row reuses the baseline instead of timing the copy again, so its ratio
            // prints exactly 1.00.
            const double seconds = std::string(name) == "memcpy" ? copy : bench::BestSeconds(fn);
            times[name][size] = seconds;
            std::printf("%-7s %-22s %12.6f %10.1f %14.2f\n",
                        (std::to_string(size >> 10) + "K").c_str(), name, seconds,
                        MBps(size, seconds), seconds / copy);
        }
    }
    std::printf("\nlinearity (32 MiB time / 1 MiB time, 32 would be linear):\n");
    // The std::map keys print the operations in alphabetical order. For example, 0.5 ms at 1 MiB
    // and 16 ms at 32 MiB gives 32.0, which is linear.
    for (const auto& [name, bySize] : times) {
        std::printf("  %-22s %8.1f\n", name.c_str(), bySize.at(32 << 20) / bySize.at(1 << 20));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
