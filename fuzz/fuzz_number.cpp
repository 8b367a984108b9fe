// The parameters dialog's reading of numbers on arbitrary text: no crash, and every value that
// fits a field reads back from the text the dialog shows for it.
#include "commands/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = foliant::TextToNumber(text);
    std::int64_t rounded = 0;
    if (foliant::RoundToField(value, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), rounded)) {
        std::int64_t again = 0;
        if (!foliant::RoundToField(foliant::TextToNumber(foliant::NumberToText(rounded)),
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), again) ||
            again != rounded) {
            std::abort();
        }
    } else if (std::isfinite(value) && std::abs(value) < 2147483647.0) {
        std::abort(); // a value well inside the field was refused
    }
    return 0;
}
