// The level file check: any text gives a level or one error line, never a crash.
#include "content/levels/level_file.h"
#include "fuzz/fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto level = levels::parseLevel(text, "fuzz.json", error);
    // Exactly one of the two: a level, or a reason naming the file.
    if (level.has_value() == !error.empty()) std::abort();
    if (!level && error.rfind("fuzz.json", 0) != 0) std::abort();
    return 0;
}
