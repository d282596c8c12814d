// Tells the store (and through it `flipride prefs`) which keys are the game's and what type
// each holds, so a hand edit of a save cannot store a coin balance as text.
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

namespace {

platform::PrefType prefTypeOf(SaveKeyType type) {
    switch (type) {
    case SaveKeyType::Int:
        return platform::PrefType::Int;
    case SaveKeyType::Float:
        return platform::PrefType::Float;
    case SaveKeyType::String:
        return platform::PrefType::String;
    }
    return platform::PrefType::Int;
}

const bool g_registered = [] {
    for (const auto& key : SaveKeys::catalogue()) {
        if (key.composedWith.empty())
            platform::PrefStore::registerKnownKey(key.name, prefTypeOf(key.type));
        else
            platform::PrefStore::registerKnownPrefix(key.name, prefTypeOf(key.type));
    }
    return true;
}();

} // namespace
