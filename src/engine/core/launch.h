#pragma once
// The command line of the flipride binary. The engine knows the common options; other parts
// register their own (--level, --autopilot, --ads, ...) and startup steps that read them.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct LaunchOptions {
    bool headless = false;
    double dt = 1.0 / 60.0;
    bool dtGiven = false; // --dt on the command line: windowed runs take the fixed step too
    std::uint64_t frames = 0;
    double seconds = 0.0;
    std::string saveDir;
    std::optional<std::uint64_t> seed;
    std::string scene; // index or name; empty: the first scene
    std::string remoteSettings;
    std::string script;
    std::string report;
    std::string logLevel;                     // --log-level: the terminal's lowest level; empty: warning
    int verbose = 0;                          // each -v shows one level more on the terminal
    std::map<std::string, std::string> extra; // registered options: "--level" -> "0:1"
    bool has(const std::string& option) const { return extra.count(option) > 0; }
    std::string get(const std::string& option, const std::string& fallback = "") const {
        auto it = extra.find(option);
        return it == extra.end() ? fallback : it->second;
    }
};

struct OptionSpec {
    std::string name;      // "--level"
    std::string valueName; // "M:L"; empty for a switch
    std::string help;
    // Returns an error text for a bad value, or "" when it is fine.
    std::function<std::string(const std::string&)> validate;
};

struct StartupStep {
    std::string name;
    int order = 0; // lower runs first
    // Runs once the engine exists, before the first scene loads. Returning false (after
    // printing why) ends the run with exit code 2.
    std::function<bool(Engine&, const LaunchOptions&)> run;
};

struct Subcommand {
    std::string name; // "prefs"
    std::string usage;
    // Receives the arguments after the subcommand's name; returns the exit code.
    std::function<int(const std::vector<std::string>& args, const LaunchOptions& common)> run;
};

class CommandLine {
public:
    static void addOption(OptionSpec option);
    static void addStartupStep(StartupStep step);
    static void addSubcommand(Subcommand cmd);
    static const std::vector<OptionSpec>& options();
    static std::vector<StartupStep> startupSteps(); // sorted by order
    static const Subcommand* subcommand(const std::string& name);
    static const std::vector<Subcommand>& subcommands();

    // Parses the common and registered options. On error returns false with a one-line reason.
    static bool parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error,
                      std::vector<std::string>* rest = nullptr);
    static std::string helpText();
    // --log-level and -v into the log's terminal and file levels.
    static void applyLogLevels(const LaunchOptions& options);
    // The folder for saves and logs: --save-dir, else $XDG_DATA_HOME/flipride, else ~/.local/share/flipride.
    static std::string defaultSaveDir();
};

// Static registration helpers for other layers.
struct OptionRegistration {
    explicit OptionRegistration(OptionSpec s) { CommandLine::addOption(std::move(s)); }
};
struct StartupRegistration {
    explicit StartupRegistration(StartupStep s) { CommandLine::addStartupStep(std::move(s)); }
};
struct SubcommandRegistration {
    explicit SubcommandRegistration(Subcommand s) { CommandLine::addSubcommand(std::move(s)); }
};

} // namespace engine
