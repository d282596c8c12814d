/*
 * Keeps three process-wide lists (options, startup steps, subcommands) and turns an argument list
 * into a LaunchOptions. Registration objects elsewhere can fill the lists before main, so parse()
 * and helpText() cover what has been registered by the time they are called. parse() writes the
 * common options to their own fields and keeps the text of registered ones in `extra`, for the
 * startup steps to read. applyLogLevels() then takes the parsed result to the log. The lists have
 * no lock, so registering must not overlap with use on another thread.
 */
#include "engine/core/launch.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {
// A local static is built on the first call, so a registration object in any source file can add
// to the list during static initialisation, whichever file is initialised first. A plain global
// might not be constructed yet. steps() and subs() rely on the same.
std::vector<OptionSpec>& opts() {
    static std::vector<OptionSpec> v;
    return v;
}
std::vector<StartupStep>& steps() {
    static std::vector<StartupStep> v;
    return v;
}
std::vector<Subcommand>& subs() {
    static std::vector<Subcommand> v;
    return v;
}

// The whole string must be a finite number: "0.5s" fails because strtod stops at the "s", and
// "inf" and "nan" fail the isfinite test. `out` may be overwritten even when the result is false.
bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Digits only, checked first because strtoull would accept "-1" and wrap it to a huge value. A
// number too large for 64 bits sets errno and is refused.
bool parseUnsigned(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0;
}

struct CommonOption {
    const char* name;
    const char* value;
    const char* help;
};

// Feeds only the help text. parse() has its own branch for each of these, so a new common option
// needs both.
const CommonOption kCommon[] = {
    {"--headless", "", "run without a window (nothing is drawn; frames are a fixed step and never sleep)"},
    {"--dt", "S",
     "real seconds per frame when headless (default 1/60); given with a window, its frames take the same "
     "fixed step (repeatable screenshots)"},
    {"--frames", "N", "stop after N frames"},
    {"--seconds", "S", "stop after S seconds of real frame time"},
    {"--save-dir", "DIR", "keep the save and the log in DIR"},
    {"--seed", "N", "seed the random numbers"},
    {"--scene", "INDEX|NAME", "start in this scene of the build list"},
    {"--remote-settings", "FILE", "read remote settings from this JSON file"},
    {"--script", "FILE", "run a scenario script (see docs/scenario-scripts.md)"},
    {"--report", "FILE", "write a JSON report of the run at exit"},
    {"--log-level", "LEVEL",
     "show log lines from LEVEL up on the terminal: debug, info, warning (default), error"},
    {"-v", "", "show one level more on the terminal (-v info, -vv debug)"},
    {"--help", "", "show this help"},
    {"--version", "", "show the version"},
};

} // namespace

void CommandLine::addOption(OptionSpec option) {
    opts().push_back(std::move(option));
}
void CommandLine::addStartupStep(StartupStep step) {
    steps().push_back(std::move(step));
}
void CommandLine::addSubcommand(Subcommand cmd) {
    subs().push_back(std::move(cmd));
}
const std::vector<OptionSpec>& CommandLine::options() {
    return opts();
}
const std::vector<Subcommand>& CommandLine::subcommands() {
    return subs();
}

// Sorts a copy, leaving the registered list as it was. Steps with equal `order` keep their
// registration order, which between source files is not something to count on, so steps that
// depend on each other need different orders.
std::vector<StartupStep> CommandLine::startupSteps() {
    auto v = steps();
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return v;
}

// The first match wins. The pointer goes into the list, so a later addSubcommand() can leave it
// dangling.
const Subcommand* CommandLine::subcommand(const std::string& name) {
    for (const auto& s : subs())
        if (s.name == name) return &s;
    return nullptr;
}

// Stops at the first bad argument; `o` then already holds what was read before it. A repeated
// option overwrites its earlier value, except -v, which adds up.
bool CommandLine::parse(const std::vector<std::string>& args, LaunchOptions& o, std::string& error,
                        std::vector<std::string>* rest) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string inlineValue;
        bool hasInline = false;
        // Splits at the first '=', so the value may contain more of them: "--level=0:1" gives
        // "--level" and "0:1". Words without a leading "--" stay whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // Takes the inline value if there is one, else the next argument, moving `i` on so that
        // the loop doesn't read that argument as an option. An inline value may be empty, as in
        // "--save-dir=".
        auto value = [&](std::string& v) -> bool {
            if (hasInline) {
                v = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "-v" || a == "-vv") {
            // The length less one counts the v's: "-v" adds 1 and "-vv" adds 2.
            o.verbose += int(a.size()) - 1;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dt") {
            double d = 0;
            if (!value(v)) return false;
            if (!parseDouble(v, d) || d <= 0.0 || d > 1.0) {
                error = "--dt needs a number of seconds above 0 and at most 1, not '" + v + "'";
                return false;
            }
            o.dt = d;
            o.dtGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseUnsigned(v, o.frames) || o.frames == 0) {
                error = "--frames needs a whole number above 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!parseDouble(v, o.seconds) || o.seconds <= 0.0) {
                error = "--seconds needs a number of seconds above 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--save-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--save-dir needs a folder";
                return false;
            }
            o.saveDir = v;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseUnsigned(v, s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--remote-settings") {
            if (!value(v)) return false;
            o.remoteSettings = v;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--report") {
            if (!value(v)) return false;
            o.report = v;
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            if (!parseLogLevel(v)) {
                error = "--log-level needs debug, info, warning or error, not '" + v + "'";
                return false;
            }
            o.logLevel = v;
        } else if (a == "--help" || a == "--version") {
            // Only noted here, for the caller to find with has(). Parsing goes on, so a bad
            // argument after --help still fails.
            o.extra[a] = "";
        } else {
            const OptionSpec* found = nullptr;
            // No break, so the last registration of a name wins. The common names never get this
            // far, so registering one of them changes only the help.
            for (const auto& s : opts())
                if (s.name == a) found = &s;
            if (!found) {
                // With `rest` given, unknown words are handed back in order instead of failing,
                // single-dash ones included. An unknown "--" option is an error either way.
                if (rest && a.rfind("--", 0) != 0) {
                    rest->push_back(args[i]);
                    continue;
                }
                error = "unknown option '" + a + "' (see --help)";
                return false;
            }
            if (!found->valueName.empty()) {
                if (!value(v)) return false;
            } else if (hasInline) {
                error = a + " takes no value";
                return false;
            }
            // Switches are validated too, with an empty string, so a validator on a switch must
            // accept "".
            if (found->validate) {
                if (auto e = found->validate(v); !e.empty()) {
                    error = a + ": " + e;
                    return false;
                }
            }
            o.extra[a] = v;
        }
    }
    return true;
}

std::string CommandLine::helpText() {
    std::ostringstream s;
    s << "Usage: flipride [options]\n"
         "       flipride <command> [arguments]\n\nOptions:\n";
    auto line = [&](const std::string& name, const std::string& value, const std::string& help) {
        std::string left = "  " + name + (value.empty() ? "" : " " + value);
        // Pads short entries so the help texts line up; "  --dt S" grows from 8 to 28 characters.
        // The test matters because resize() would cut off a longer entry.
        if (left.size() < 28) left.resize(28, ' ');
        s << left << " " << help << "\n";
    };
    for (const auto& c : kCommon)
        line(c.name, c.value, c.help);
    for (const auto& o : opts())
        line(o.name, o.valueName, o.help);
    if (!subs().empty()) {
        s << "\nCommands:\n";
        for (const auto& c : subs())
            s << "  flipride " << c.usage << "\n";
    }
    return s.str();
}

void CommandLine::applyLogLevels(const LaunchOptions& o) {
    LogLevel terminal = LogLevel::Warning;
    // A named level beats any number of -v. An empty logLevel matches no level name, so it falls
    // through to counting them.
    if (auto l = parseLogLevel(o.logLevel)) {
        terminal = *l;
    } else {
        // Steps down the enum from Warning: one -v gives Info, two give Debug, and further ones
        // stop there.
        for (int i = 0; i < o.verbose && terminal != LogLevel::Debug; ++i)
            terminal = LogLevel(int(terminal) - 1);
    }
    Log::setTerminalLevel(terminal);
    // The file keeps at least what the terminal shows, and never less than info.
    Log::setFileLevel(std::min(terminal, LogLevel::Info));
}

// Looks only at the environment, so a caller has to try LaunchOptions::saveDir first. An empty
// variable counts as unset, and the last resort is relative to the working directory.
std::string CommandLine::defaultSaveDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/flipride";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/flipride";
    return ".flipride";
}

} // namespace engine
