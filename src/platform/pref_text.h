#pragma once
// Stored values as text, shared by the prefs tool and the scenario commands.
#include "platform/pref_store.h"

#include <optional>
#include <string>

namespace platform {

// Parses a value of the given type from a word; nullopt with `error` ("a whole number for an
// int, not 'abc'") when it does not fit.
std::optional<PrefValue> parsePrefValue(PrefType type, const std::string& text, std::string& error);
// The value as plain text: 1500, 2.5 (shortest form that reads back the same), Moto1.
std::string prefValueText(const PrefValue& v);
// "int 1500", "float 2.5", "string \"Moto1\"" for messages.
std::string describePrefValue(const PrefValue& v);
// Writes through the typed setter.
void setPrefValue(const std::string& key, int v);
void setPrefValue(const std::string& key, float v);
void setPrefValue(const std::string& key, const std::string& v);

} // namespace platform
