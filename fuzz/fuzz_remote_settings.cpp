// Remote settings: any text is read as values or refused, and every typed read of every key
// returns a value of its type.
#include "fuzz/fuzz_seeds.h"
#include "platform/remote_settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using platform::RemoteSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RemoteSettings::reset();
    int events = 0;
    RemoteSettings::subscribe([&](bool, bool, int) { ++events; });
    RemoteSettings::fetchText(text, "fuzz");
    RemoteSettings::deliverPending();
    if (events != 1) std::abort();
    // Read every top-level key the text names, as every type.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object())
        for (const auto& [key, v] : doc.items()) {
            (void)v;
            (void)RemoteSettings::getInt(key, 7);
            if (!std::isfinite(RemoteSettings::getFloat(key, 0.5f))) std::abort();
            (void)RemoteSettings::getBool(key, true);
            (void)RemoteSettings::getString(key, "fallback");
            (void)RemoteSettings::hasKey(key);
        }
    (void)RemoteSettings::count();
    RemoteSettings::reset();
    return 0;
}
