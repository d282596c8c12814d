/*
 * Holds the current quality level as an index into a fixed table. At startup a valid --quality
 * wins, then the saved setting, and otherwise the default stays. Later changes also go through
 * setQualityLevel(), which clamps the index so that current() can look it up unchecked. It does
 * not save the level; that is left to the caller.
 */
#include "engine/render/quality.h"

#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/user_settings.h"

#include <algorithm>

namespace engine {

namespace {
int g_level = QualitySettings::defaultLevel;
unsigned g_changes = 0;

// Allowing only digits, three at most, keeps std::stoi from throwing and rejects signs and spaces.
// The output is written even when the level is too high: "12" stores 12 and returns false, so go
// by the return value.
bool parseLevel(const std::string& v, int& out) {
    if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(v);
    return out < static_cast<int>(QualitySettings::levels().size());
}

const OptionRegistration qualityOption{
    {"--quality", "N", "graphics quality level 0..5 (Very Low .. Ultra)", [](const std::string& v) {
         int n = 0;
         return parseLevel(v, n) ? std::string() : "--quality wants a level from 0 to 5, got '" + v + "'";
     }}};

// --quality is for this run only; otherwise the player's last choice from the settings file.
const StartupRegistration qualityStep{
    {"quality", 0, [](Engine&, const LaunchOptions& o) {
         int n = QualitySettings::defaultLevel;
         if (o.has("--quality") && parseLevel(o.get("--quality"), n)) {
             QualitySettings::setQualityLevel(n);
         } else if (UserSettings::get(QualitySettings::settingKey)) {
             n = UserSettings::getInt(QualitySettings::settingKey, QualitySettings::defaultLevel);
             const int last = static_cast<int>(QualitySettings::levels().size()) - 1;
             // Checked here although setQualityLevel() clamps: clamping would turn a saved 99 into
             // Ultra, while this falls back to the default.
             if (n < 0 || n > last) {
                 Log::warning("Settings: \"" + std::string(QualitySettings::settingKey) + "\" is " +
                              std::to_string(n) + ", not a quality level from 0 to " + std::to_string(last) +
                              "; using the default");
                 n = QualitySettings::defaultLevel;
             }
             QualitySettings::setQualityLevel(n);
         }
         return true;
     }}};
} // namespace

// Built on the first call, so static initialisers elsewhere can use it. Values follow the field
// order of QualityLevel, so a field added in the middle shifts them. Keep the rows from cheapest
// to dearest: the quality probe climbs by index and stops at the first slow level, and saved
// settings hold these indices.
const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> l{
        {"Very Low", 0.5f, 0, 0, 512, 20.0f, 100, 1, 128},
        {"Low", 0.75f, 0, 0, 512, 25.0f, 250, 1, 128},
        {"Medium", 1.0f, 0, 1, 1024, 35.0f, 500, 1, 256},
        {"High", 1.0f, 0, 2, 1024, 50.0f, 1000, 1, 256},
        {"Very High", 1.0f, 4, 2, 2048, 70.0f, 2000, 4, 512},
        {"Ultra", 1.0f, 8, 2, 4096, 100.0f, 4000, 9, 512},
    };
    return l;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (const auto& l : levels())
        n.push_back(l.name);
    return n;
}

int QualitySettings::getQualityLevel() {
    return g_level;
}

void QualitySettings::setQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    const int last = static_cast<int>(levels().size()) - 1;
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index)
        Log::warning("Quality level " + std::to_string(index) + " does not exist; using " +
                     std::to_string(clamped));
    g_level = clamped;
    ++g_changes;
    Log::info("Quality level " + std::to_string(g_level) + " (" +
              levels()[static_cast<std::size_t>(g_level)].name + ")");
}

// The table never changes, so the reference stays valid, but it keeps naming the old level after a
// later set.
const QualityLevel& QualitySettings::current() {
    return levels()[static_cast<std::size_t>(g_level)];
}

unsigned QualitySettings::changeCount() {
    return g_changes;
}

} // namespace engine
