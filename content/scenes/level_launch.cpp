// --level M:L and --bike NAME: store the choice the menu would store ("Mode", "Level",
// "PlayerCar") and start straight in the level scene.
#include "content/prefabs/bikes.h"
#include "content/scenes/level_scene.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <charconv>
#include <cstdio>

using namespace engine;

namespace {

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "12x" fails because end is not the end of the text. A number too large for int fails through ec.
bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits at the first colon, so "1:2:3" fails on its second part, "2:3". The mode has no upper
// limit here, and mode may already be written when the level part fails.
bool parseLevel(const std::string& v, int& mode, int& level) {
    const auto colon = v.find(':');
    if (colon == std::string::npos) return false;
    return parseInt(std::string_view(v).substr(0, colon), mode) &&
           parseInt(std::string_view(v).substr(colon + 1), level) && mode >= 0 && level >= 1;
}

bool knownBike(const std::string& name) {
    for (int i = 0; i < prefab::kBikeCount; ++i)
        if (name == prefab::bikeName(i)) return true;
    return false;
}

// Runs while g_bike is being initialised, before main, so bikeName must work that early.
std::string bikeList() {
    std::string s;
    for (int i = 0; i < prefab::kBikeCount; ++i)
        s += (i ? ", " : "") + std::string(prefab::bikeName(i));
    return s;
}

const OptionRegistration g_level{
    {"--level", "M:L", "start in the level scene at mode M (0 default, 1 sky, 2 city), level L",
     [](const std::string& v) {
         int m = 0, l = 0;
         return parseLevel(v, m, l) ? std::string()
                                    : "--level wants MODE:LEVEL with mode 0 or more and "
                                      "level 1 or more, for example 0:1; got '" +
                                          v + "'";
     }}};

const OptionRegistration g_bike{
    {"--bike", "NAME", "ride this bike (" + bikeList() + ")", [](const std::string& v) {
         return knownBike(v) ? std::string() : "--bike wants one of " + bikeList() + "; got '" + v + "'";
     }}};

const StartupRegistration g_step{
    {"level choice", 60, [](Engine& engine, const LaunchOptions& o) {
         // Stored before the --level test, so --bike alone still changes the saved bike and
         // startup goes on as usual.
         if (o.has("--bike")) platform::PrefStore::setString(SaveKeys::PlayerCar, o.get("--bike"));
         if (!o.has("--level")) return true;
         int m = 0, l = 0;
         // Parsed again because the option's check passes on only a message, not the numbers.
         parseLevel(o.get("--level"), m, l);
         platform::PrefStore::setInt(SaveKeys::Mode, m);
         platform::PrefStore::setInt(SaveKeys::Level, l);
         // Reached after --bike is stored, so the first bike is the fallback only when neither the
         // option nor the save names one.
         if (platform::PrefStore::getString(SaveKeys::PlayerCar).empty()) {
             Log::info(std::string("No bike chosen yet; riding ") + prefab::bikeName(0));
             platform::PrefStore::setString(SaveKeys::PlayerCar, prefab::bikeName(0));
         }
         const SceneDefinition* def = SceneRegistry::byIndex(scenes::kLevel);
         if (!def) {
             std::fprintf(stderr, "flipride: the level scene is not in the build list\n");
             return false;
         }
         // Comes after the writes because the level scene reads Mode and Level from the store as
         // it builds.
         engine.loadSceneNow(*def);
         return true;
     }}};

} // namespace
