#pragma once
// The player's settings file, settings.json: choices that belong to this computer rather
// than to the save (graphics quality, window size, fullscreen, input bindings, ...).
// It lives in $XDG_CONFIG_HOME/flipride (else ~/.config/flipride); with --save-dir DIR it
// lives in DIR, so a run with its own folder keeps everything together.
//
// Keys are dotted paths into one JSON object ("window.width" is {"window": {"width": ...}}).
// Any part of the game may add keys: read with a fallback, write with set(), and list the key
// in docs/settings.md. Every set() writes the file at once (whole file, then rename), so a
// crash never leaves half a file behind.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class UserSettings {
public:
    // Where the file is for this run: DIR/settings.json when saveDir is given, else the
    // config folder.
    static std::string defaultPath(const std::string& saveDir);

    // Reads the file. A missing file means every setting is at its default. A file that is
    // not a JSON object gets one warning, is moved aside to settings.json.broken (so a later
    // write does not destroy it) and every setting is at its default.
    static void open(const std::string& path);
    // Forgets everything and writes nowhere (tests; runs that have no settings file).
    static void openInMemory();
    static const std::string& path();

    // The value under key, or nothing when absent.
    static std::optional<nlohmann::json> get(const std::string& key);
    // Typed reads: the fallback when the key is absent or holds another type (a warning names
    // the key once).
    static int getInt(const std::string& key, int fallback);
    static bool getBool(const std::string& key, bool fallback);
    static double getNumber(const std::string& key, double fallback);
    static std::string getString(const std::string& key, const std::string& fallback);

    static void set(const std::string& key, const nlohmann::json& value);
    static void erase(const std::string& key);
    // The whole object as it would be written.
    static nlohmann::json all();
};

} // namespace engine
