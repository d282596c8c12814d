// The prefs import check: any text gives checked entries or one reason, never a crash, and
// every entry it accepts fits the game's type for its key.
#include "fuzz/fuzz_seeds.h"
#include "platform/pref_store.h"
#include "platform/prefs_import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto entries = parsePrefsImport(text, "fuzz.json", why);
    if (!entries) {
        if (why.empty()) std::abort();
        return 0;
    }
    for (const auto& [key, value] : *entries) {
        if (key.empty()) std::abort();
        const auto known = PrefStore::knownType(key);
        if (known && *known != prefTypeOf(value)) std::abort();
    }
    return 0;
}
