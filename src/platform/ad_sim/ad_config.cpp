/*
 * Turns a JSON settings text into an AdConfig, or falls back to the built-in defaults. load reads
 * the file and hands its text to parse, which walks the top-level keys and passes their values to
 * small checking helpers. A helper that meets a bad value throws a Problem naming the place, and
 * parse turns that into its error text. One bad key rejects the whole configuration: the
 * half-filled result is dropped, not mixed with defaults.
 */
#include "platform/ad_sim/ad_config.h"

#include "engine/core/log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {
namespace {

using nlohmann::json;

// Lets a helper abandon parsing from inside nested objects; what carries the full path, such as
// b.placements.x.fill.
struct Problem {
    std::string what;
};

// Both bounds are inclusive, so a fill of 0 or 1 passes. The range test is negated because a NaN
// fails every comparison and would slip through d < min || d > max.
double number(const json& v, const std::string& where, double min, double max) {
    if (!v.is_number()) throw Problem{where + " must be a number"};
    const double d = v.get<double>();
    if (!(d >= min && d <= max)) {
        std::ostringstream s;
        s << where << " must be between " << min << " and " << max;
        throw Problem{s.str()};
    }
    return d;
}

std::string text(const json& v, const std::string& where) {
    if (!v.is_string()) throw Problem{where + " must be a text"};
    return v.get<std::string>();
}

// "latency": 2 or "latency": [1, 3] (a random time in that range).
void latency(const json& v, const std::string& where, double& lo, double& hi) {
    constexpr double maxLatency = 3600.0;
    if (v.is_array()) {
        if (v.size() != 2) throw Problem{where + " must be a number or [min, max]"};
        lo = number(v[0], where + "[0]", 0.0, maxLatency);
        hi = number(v[1], where + "[1]", 0.0, maxLatency);
        // Equal ends are accepted and mean a fixed latency: [2, 2] gives the same result as 2.
        if (hi < lo) throw Problem{where + " has its maximum below its minimum"};
        return;
    }
    lo = hi = number(v, where, 0.0, maxLatency);
}

// Fields that v does not name stay empty, which lets the defaults apply later, so an empty object
// is valid. kind is accepted for network B alone; under network A it ends in the unknown-key
// error.
AdUnitConfig unit(const json& v, const std::string& where, bool networkB) {
    if (!v.is_object()) throw Problem{where + " must be an object"};
    AdUnitConfig u;
    for (const auto& [key, value] : v.items()) {
        const std::string at = where + "." + key;
        if (key == "fill") {
            u.fill = number(value, at, 0.0, 1.0);
        } else if (key == "latency") {
            // The unit's fields are optionals and cannot bind to double&, so the pair goes through
            // locals. Both ends are set together, so a parsed unit does not mix its own minimum
            // with the default maximum.
            double lo = 0, hi = 0;
            latency(value, at, lo, hi);
            u.latencyMin = lo;
            u.latencyMax = hi;
        } else if (key == "message") {
            u.message = text(value, at);
        } else if (key == "format") {
            u.format = text(value, at);
            if (*u.format != "image" && *u.format != "video")
                throw Problem{at + " must be \"image\" or \"video\""};
        } else if (key == "kind" && networkB) {
            u.kind = text(value, at);
            if (*u.kind != "interstitial" && *u.kind != "rewarded" && *u.kind != "banner" &&
                *u.kind != "promo")
                throw Problem{at + " must be \"interstitial\", \"rewarded\", \"banner\" or \"promo\""};
        } else {
            throw Problem{"unknown key " + at};
        }
    }
    return u;
}

// v may hold listKey and no other key: "adUnits" under a, "placements" under b. An empty v adds
// nothing.
void units(const json& v, const std::string& where, const std::string& listKey,
           std::map<std::string, AdUnitConfig>& out, bool networkB) {
    if (!v.is_object()) throw Problem{where + " must be an object"};
    for (const auto& [key, value] : v.items()) {
        if (key != listKey) throw Problem{"unknown key " + where + "." + key};
        if (!value.is_object()) throw Problem{where + "." + key + " must be an object"};
        for (const auto& [id, u] : value.items())
            out[id] = unit(u, where + "." + key + "." + id, networkB);
    }
}

} // namespace

std::optional<AdConfig> AdConfig::parse(const std::string& source, std::string& error) {
    // The false turns parser exceptions off, so malformed text comes back as a discarded value;
    // the catch below handles Problem alone.
    json root = json::parse(source, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the top level must be an object";
        return std::nullopt;
    }
    AdConfig c;
    try {
        for (const auto& [key, value] : root.items()) {
            if (key == "fill")
                c.fill = number(value, key, 0.0, 1.0);
            else if (key == "latency")
                latency(value, key, c.latencyMin, c.latencyMax);
            else if (key == "failureMessage")
                c.failureMessage = text(value, key);
            else if (key == "videoSeconds")
                c.videoSeconds = number(value, key, 0.5, 600.0);
            else if (key == "interstitialSeconds")
                c.interstitialSeconds = number(value, key, 0.5, 600.0);
            else if (key == "retrySeconds")
                c.retrySeconds = number(value, key, 0.1, 3600.0);
            else if (key == "a")
                units(value, key, "adUnits", c.adUnits, false);
            else if (key == "b")
                units(value, key, "placements", c.placements, true);
            else
                throw Problem{"unknown key " + key};
        }
    } catch (const Problem& p) {
        error = p.what;
        return std::nullopt;
    }
    return c;
}

AdConfig AdConfig::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::warning("Ads config " + path + ": cannot be read; using the default ad settings");
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    constexpr std::size_t maxBytes = 1 << 20; // a hand-written settings file is a few hundred bytes
    // A file of exactly 1048576 bytes still passes.
    if (s.str().size() > maxBytes) {
        engine::Log::warning("Ads config " + path + ": larger than 1 MB; using the default ad settings");
        return {};
    }
    std::string error;
    if (auto c = parse(s.str(), error)) return *c;
    engine::Log::warning("Ads config " + path + ": " + error + "; using the default ad settings");
    return {};
}

} // namespace platform
