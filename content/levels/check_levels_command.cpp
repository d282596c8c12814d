// `flipride check-levels [--mode M] [--jobs N] [--folder DIR] [--bike NAME] [--autopilot-stunts] [--seconds
// S]`
#include "content/levels/check_levels.h"
#include "engine/core/data_folder.h"
#include "engine/core/launch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

constexpr const char* kUsage = "check-levels [--mode 0|1|2 | --level M:L] [--jobs N] [--folder DIR] [--bike "
                               "NAME] [--autopilot-stunts] [--max-seconds S] [--files-only]";

// Gives exit code 2, for a command that could not run; run returns 1 when a level failed and 0
// when all passed.
int usage(const std::string& why) {
    std::fprintf(stderr, "flipride check-levels: %s; usage: flipride %s\n", why.c_str(), kUsage);
    return 2;
}

// Takes digits only, so signs and spaces are refused, and at most six of them, which keeps atoi
// within int. out is also written when the number lies outside lo to hi, so use it only after a
// true result.
bool wholeNumber(const std::string& s, int lo, int hi, int& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 6) return false;
    out = std::atoi(s.c_str());
    return out >= lo && out <= hi;
}

// An empty result means the value is good. For --jobs 65 it gives: wants a whole number from 1 to
// 64; got '65'.
std::string range(const std::string& v, int lo, int hi) {
    int n = 0;
    return wholeNumber(v, lo, hi, n) ? std::string()
                                     : "wants a whole number from " + std::to_string(lo) + " to " +
                                           std::to_string(hi) + "; got '" + v + "'";
}

// The limits here and in run must agree, because run skips a value outside its own limits and
// keeps the default.
const OptionRegistration g_mode{{"--mode", "M", "check-levels: only this mode (0, 1 or 2)",
                                 [](const std::string& v) { return range(v, 0, 2); }}};
const OptionRegistration g_jobs{{"--jobs", "N",
                                 "check-levels: rides at once (default: one per core, at most 4)",
                                 [](const std::string& v) { return range(v, 1, 64); }}};
const OptionRegistration g_folder{
    {"--folder", "DIR", "check-levels: the level folders to check instead of the shipped ones", nullptr}};
const OptionRegistration g_filesOnly{
    {"--files-only", "", "check-levels: check the level files without riding them", nullptr}};
const OptionRegistration g_max{{"--max-seconds", "S",
                                "check-levels: simulated seconds a ride may take (default 120)",
                                [](const std::string& v) { return range(v, 1, 3600); }}};

int run(const std::vector<std::string>& args, const LaunchOptions& common) {
    if (!args.empty()) return usage("unexpected '" + args[0] + "'");
    levels::CheckOptions o;
    int n = 0;
    if (common.has("--mode") && wholeNumber(common.get("--mode"), 0, 2, n)) o.modes = {n};
    if (common.has("--jobs") && wholeNumber(common.get("--jobs"), 1, 64, n)) o.jobs = n;
    if (common.has("--max-seconds") && wholeNumber(common.get("--max-seconds"), 1, 3600, n)) o.maxSeconds = n;
    if (common.has("--level")) {
        // "M:L", already checked by the option itself.
        const std::string v = common.get("--level");
        // For 1:7, atoi stops at the colon and gives mode 1, and the text after the colon gives
        // level 7. This replaces a mode set by --mode above.
        o.modes = {std::atoi(v.c_str())};
        o.onlyLevel = std::atoi(v.c_str() + v.find(':') + 1);
    }
    o.folder = common.get("--folder");
    std::string error;
    // Without --folder the check takes its path from levelsFolder(), which builds it on the data
    // folder, so a missing one ends the command here before any level is looked at.
    if (o.folder.empty() && !DataFolder::find(error)) {
        std::fprintf(stderr, "flipride: %s\n", error.c_str());
        return 2;
    }
    o.stunts = common.has("--autopilot-stunts");
    o.ride = !common.has("--files-only");
    if (common.has("--bike")) o.bike = common.get("--bike");
    const auto rows = levels::checkLevels(o);
    levels::printTable(rows, stdout);
    // Without rides finished stays false in every row and allPassed would fail, so allLoaded
    // decides then.
    return (o.ride ? levels::allPassed(rows) : levels::allLoaded(rows)) ? 0 : 1;
}

SubcommandRegistration g_checkLevels{{"check-levels", kUsage, run}};

} // namespace
