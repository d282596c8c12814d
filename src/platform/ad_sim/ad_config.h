#pragma once
// How the simulated ad networks behave: fill rate, load latency and failure message per ad
// unit (network A) or placement (network B), with defaults for every unit not listed, and
// how long shown ads run. Read from the JSON file given with --ads (docs/ads.md).
#include <map>
#include <optional>
#include <string>

namespace platform {

struct AdUnitConfig {
    std::optional<double> fill;       // chance that a load fills, 0..1
    std::optional<double> latencyMin; // seconds of real time a load takes
    std::optional<double> latencyMax;
    std::optional<std::string> message; // the failure message when it does not fill
    std::optional<std::string> format;  // "image" or "video" (interstitials)
    std::optional<std::string> kind;    // B only: "interstitial", "rewarded", "banner", "promo"
};

struct AdConfig {
    double fill = 1.0;
    double latencyMin = 1.0;
    double latencyMax = 1.0;
    std::string failureMessage = "No fill";
    double videoSeconds = 15.0;                     // rewarded videos and video interstitials
    double interstitialSeconds = 5.0;               // image interstitials
    double retrySeconds = 30.0;                     // B reloads a placement that failed after this long
    std::map<std::string, AdUnitConfig> adUnits;    // network A, by ad unit id
    std::map<std::string, AdUnitConfig> placements; // network B, by placement id

    // Parses a configuration; on a problem returns nothing and says what and where in `error`.
    static std::optional<AdConfig> parse(const std::string& text, std::string& error);
    // Reads a file; on any problem writes one warning and returns the defaults.
    static AdConfig load(const std::string& path);
};

} // namespace platform
