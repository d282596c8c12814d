// `flipride check-levels [--mode M] [--jobs N] [--folder DIR] [--bike NAME] [--seconds S]`
#include "content/levels/check_levels.h"
#include "content/prefabs/bikes.h"
#include "engine/core/launch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

constexpr const char* kUsage = "check-levels [--mode 0|1|2] [--jobs N] [--folder DIR] [--bike NAME] [--max-seconds S]";

int usage(const std::string& why) {
    std::fprintf(stderr, "flipride check-levels: %s; usage: flipride %s\n", why.c_str(), kUsage);
    return 2;
}

bool wholeNumber(const std::string& s, int lo, int hi, int& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 6) return false;
    out = std::atoi(s.c_str());
    return out >= lo && out <= hi;
}

bool knownBike(const std::string& name) {
    for (int i = 0; i < prefab::kBikeCount; ++i)
        if (name == prefab::bikeName(i)) return true;
    return false;
}

int run(const std::vector<std::string>& args, const LaunchOptions&) {
    levels::CheckOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return usage(a.rfind("--", 0) == 0 ? a + " needs a value" : "unexpected '" + a + "'");
        const std::string& v = args[++i];
        int n = 0;
        if (a == "--mode") {
            if (!wholeNumber(v, 0, 2, n)) return usage("--mode wants 0, 1 or 2; got '" + v + "'");
            o.modes = {n};
        } else if (a == "--jobs") {
            if (!wholeNumber(v, 1, 64, n)) return usage("--jobs wants a number from 1 to 64; got '" + v + "'");
            o.jobs = n;
        } else if (a == "--max-seconds") {
            if (!wholeNumber(v, 1, 3600, n)) return usage("--max-seconds wants 1 to 3600; got '" + v + "'");
            o.maxSeconds = n;
        } else if (a == "--folder") {
            o.folder = v;
        } else if (a == "--bike") {
            if (!knownBike(v)) return usage("unknown bike '" + v + "'");
            o.bike = v;
        } else {
            return usage("unknown option '" + a + "'");
        }
    }
    const auto rows = levels::checkLevels(o);
    levels::printTable(rows, stdout);
    return levels::allPassed(rows) ? 0 : 1;
}

SubcommandRegistration g_checkLevels{{"check-levels", kUsage, run}};

} // namespace
