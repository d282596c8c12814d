/*
 * Turns an exported save back into typed entries, or into one line that says what is wrong. The
 * text is parsed, then each entry is checked for shape, type name, agreement with the type the
 * game registered, and value, in that order. The first failure drops the whole result, so a caller
 * gets either the complete list or nothing.
 */
#include "platform/prefs_import.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {
namespace {

using nlohmann::json;

// A JSON value for an error line: scalars as written (cut short), containers by kind only, so
// a hostile file nested a million deep is never walked.
std::string brief(const json& v) {
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// The key as it goes into a message: 'Currency' as written, or quoted JSON cut short when it
// holds control bytes or is long, so a hostile key cannot garble the terminal.
std::string keyText(const std::string& key) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as control bytes.
    const bool plain = key.size() <= 60 && std::all_of(key.begin(), key.end(), [](char c) {
                           return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
                       });
    if (plain) return "'" + key + "'";
    std::string text = json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    // The cut removes the closing quote, so it is put back: 56 bytes plus four make 60.
    if (text.size() > 60) text = text.substr(0, 56) + "...\"";
    return text;
}

// Checks one imported entry; returns its value or a reason.
std::optional<PrefValue> fromJson(const std::string& key, const json& entry, std::string& why) {
    const std::string name = keyText(key);
    if (key.empty()) {
        why = "a key must not be empty";
        return std::nullopt;
    }
    // Size 2 with both names present leaves no room for a third member. This also has to pass
    // before the lookups below, since operator[] on a const object requires the key to exist.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value")) {
        why = name + " must be an object with exactly \"type\" and \"value\"";
        return std::nullopt;
    }
    const json& t = entry["type"];
    const auto type = t.is_string() ? parsePrefType(t.get<std::string>()) : std::nullopt;
    if (!type) {
        why = name + " has type " + brief(t) + "; it must be \"int\", \"float\" or \"string\"";
        return std::nullopt;
    }
    if (auto known = checkKnownType(key, *type); !known.empty()) {
        why = known;
        return std::nullopt;
    }
    const json& v = entry["value"];
    switch (*type) {
    case PrefType::Int:
        if (v.is_number_integer()) {
            // The parser stores non-negative numbers as unsigned, and these are compared as such:
            // 18446744073709551615 read as a signed number would be -1 and pass the range check.
            if (v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                    : (v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX))
                return int(v.get<std::int64_t>());
        }
        why = name + " needs a whole number from -2147483648 to 2147483647, not " + brief(v);
        return std::nullopt;
    case PrefType::Float:
        // 3.4e38 lies just below the largest float, so the narrowing cannot overflow. Whole
        // numbers are accepted as well: 2 becomes 2.0.
        if (v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= 3.4e38)
            return float(v.get<double>());
        why = name + " needs a finite number, not " + brief(v);
        return std::nullopt;
    default:
        if (v.is_string()) return v.get<std::string>();
        why = name + " needs a string, not " + brief(v);
        return std::nullopt;
    }
}

} // namespace

std::string checkKnownType(const std::string& key, PrefType type) {
    const auto known = PrefStore::knownType(key);
    // A key the game has not registered passes with any type.
    if (known && *known != type)
        return "'" + key + "' is " + (*known == PrefType::Int ? "an " : "a ") + prefTypeName(*known) +
               " in this game's save, not " + (type == PrefType::Int ? "an " : "a ") + prefTypeName(type);
    return "";
}

std::optional<PrefEntries> parsePrefsImport(const std::string& text, const std::string& file,
                                            std::string& why) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "'" + file + "' is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "'" + file + "' must hold a JSON object";
        return std::nullopt;
    }
    // An empty object gives an empty list, which is a success and differs from nullopt.
    PrefEntries values;
    for (const auto& [key, entry] : doc.items()) {
        std::string reason;
        auto v = fromJson(key, entry, reason);
        if (!v) {
            why = file + ": " + reason;
            return std::nullopt;
        }
        values.emplace_back(key, std::move(*v));
    }
    return values;
}

} // namespace platform
