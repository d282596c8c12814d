/*
 * Turns stored values into text and back for code that takes a value as a typed word. A word and a
 * wanted type go through a strict parse that must consume the entire number, and a value comes
 * back out either bare or with its type in front. The setters at the end pick the store's typed
 * call by overload, so a caller can hand over whatever a variant holds.
 */
#include "platform/pref_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform {

std::optional<PrefValue> parsePrefValue(PrefType type, const std::string& text, std::string& error) {
    const char* b = text.data();
    const char* e = b + text.size();
    switch (type) {
    case PrefType::Int: {
        int v = 0;
        // from_chars takes no leading plus, so one is stepped over: "+5" reads as 5.
        const char* start = b != e && *b == '+' ? b + 1 : b;
        auto [p, ec] = std::from_chars(start, e, v);
        if (ec == std::errc::result_out_of_range) {
            error = "a whole number from -2147483648 to 2147483647 for an int, not '" + text + "'";
            return std::nullopt;
        }
        // Stopping before the end means trailing characters, so "12abc" is refused though 12 was
        // read.
        if (ec != std::errc() || p != e || start == e) {
            error = "a whole number for an int, not '" + text + "'";
            return std::nullopt;
        }
        return v;
    }
    case PrefType::Float: {
        float v = 0;
        const char* start = b != e && *b == '+' ? b + 1 : b;
        auto [p, ec] = std::from_chars(start, e, v);
        // from_chars accepts "inf" and "nan", hence the separate finite check.
        if (ec != std::errc() || p != e || start == e || !std::isfinite(v)) {
            error = "a finite number for a float, not '" + text + "'";
            return std::nullopt;
        }
        return v;
    }
    default:
        return text;
    }
}

std::string prefValueText(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        return ec == std::errc() ? std::string(buf, p) : std::to_string(*f);
    }
    return std::get<std::string>(v);
}

std::string describePrefValue(const PrefValue& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return "string " + nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return std::string(prefTypeName(prefTypeOf(v))) + " " + prefValueText(v);
}

void setPrefValue(const std::string& key, int v) {
    PrefStore::setInt(key, v);
}
void setPrefValue(const std::string& key, float v) {
    PrefStore::setFloat(key, v);
}
void setPrefValue(const std::string& key, const std::string& v) {
    PrefStore::setString(key, v);
}

} // namespace platform
