#pragma once
// Reading and checking a save exported as JSON ({"Key": {"type": "int", "value": 5}, ...}),
// shared by `flipride prefs import` and its fuzz target. Nothing is written here.
#include "platform/pref_store.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using PrefEntries = std::vector<std::pair<std::string, PrefValue>>;

// "" when `type` fits what the game keeps under `key`, else a line saying why not.
std::string checkKnownType(const std::string& key, PrefType type);
// Every entry of an exported save, checked; nullopt with one line naming the file and the key
// ("save.json: 'Currency' needs a whole number ...") when any entry is wrong.
std::optional<PrefEntries> parsePrefsImport(const std::string& text, const std::string& file,
                                            std::string& why);

} // namespace platform
