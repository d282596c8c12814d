// Wires the platform services into a run: the startup step that opens the save and the
// analytics file and fetches remote settings, the engine subsystem that delivers remote
// settings events on the main thread, and the scenario commands for stored values.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/script/scenario.h"
#include "platform/analytics.h"
#include "platform/os.h"
#include "platform/pref_store.h"
#include "platform/pref_text.h"
#include "platform/remote_settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

using namespace engine;

class RemoteSettingsPump : public Subsystem {
public:
    // After destroys and scene changes, so objects of a freshly loaded scene hear the event.
    void frameEnd() override {
        // tick comes first, so the event of a fetch that falls due now is delivered in this same
        // frame.
        RemoteSettings::tick(Time::unscaledTime());
        RemoteSettings::deliverPending();
    }
};

SubsystemRegistration g_pump{"remote settings", engine::SubsystemOrder::RemoteSettings,
                             [](Engine&) { return std::make_unique<RemoteSettingsPump>(); }};

// Writes that the save file did not take (full disk, a lock) are tried again once a second.
class SaveRetry : public Subsystem {
public:
    void frameEnd() override { PrefStore::tick(Time::unscaledTime()); }
};

SubsystemRegistration g_saveRetry{"save retry", engine::SubsystemOrder::SaveRetry,
                                  [](Engine&) { return std::make_unique<SaveRetry>(); }};

// Returns true whatever happens to the files, so a save or analytics database that does not open
// never stops the game from starting.
bool openServices(Engine& engine, const LaunchOptions& o) {
    // The error_code overload keeps a folder that cannot be made from throwing; the opens below
    // then meet the problem themselves.
    std::error_code ec;
    std::filesystem::create_directories(o.saveDir, ec);
    std::string message;
    PrefStore::open(o.saveDir + "/save.db", message); // logs what went wrong itself
    Analytics::open(o.saveDir + "/analytics.db", message);
    // The source has to be set before the fetch below, which reads the file at once. The fetch
    // only queues its event, and the pump delivers it at the end of a frame.
    RemoteSettings::setSource(o.remoteSettings);
    // Without the option the interval is 0, which turns repeated fetches off.
    RemoteSettings::setRefreshInterval(
        o.has("--remote-refresh") ? std::strtod(o.get("--remote-refresh").c_str(), nullptr) : 0.0);
    RemoteSettings::fetch();
    // Scripted and headless runs are tests: they record addresses instead of opening them.
    Os::setLaunchesBrowser(!engine.backend().headless() && o.script.empty());
    // As a static local the provider is added once per process, even if this step runs again. The
    // lambda captures nothing and asks the services when it is called, so the report shows their
    // state at that time and not at startup.
    static const int reportToken = Report::addProvider([](nlohmann::json& r) {
        const PrefStatus st = PrefStore::status();
        r["save"] = {{"status", st == PrefStatus::Saving     ? "saving"
                                : st == PrefStatus::Degraded ? "degraded"
                                                             : "memory"},
                     {"keys", PrefStore::keys().size()},
                     {"pendingWrites", PrefStore::pendingWrites()},
                     {"notice", PrefStore::notice()}};
        r["analyticsEvents"] = Analytics::events().size();
    });
    (void)reportToken;
    return true;
}

StartupRegistration g_startup{{"platform services", 10, openServices}};

// Returns "" to accept a value and the complaint otherwise.
std::string checkRefresh(const std::string& v) {
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // `end` must reach the end of the text, so "5s" is refused. An empty text needs its own test
    // because `end` then points at the closing zero too. NaN would pass both range comparisons,
    // since each is false for it, so isfinite has to catch it.
    if (v.empty() || *end != '\0' || !std::isfinite(d) || d < 1.0 || d > 86400.0)
        return "needs a number of seconds from 1 to 86400, not '" + v + "'";
    return "";
}

OptionRegistration g_refresh{
    {"--remote-refresh", "S", "fetch the remote settings again every S seconds of real time", checkRefresh}};

// Serves both "set pref" and "expect pref", which share their syntax and differ only in `expect`.
// The command is checked in full before the store is touched, so a malformed line changes nothing.
StepResult prefCommand(const ScenarioCommand& c, bool expect, std::string& why) {
    const char* usage = expect ? "expected 'expect pref int|float|string KEY VALUE'"
                               : "expected 'set pref int|float|string KEY VALUE'";
    // The five words are the two of the command's name, then type, key and value.
    if (c.words.size() != 5) {
        why = usage;
        return StepResult::Fail;
    }
    const auto type = parsePrefType(c.words[2]);
    if (!type) {
        why = usage;
        return StepResult::Fail;
    }
    const std::string& key = c.words[3];
    if (key.empty()) {
        why = "expected a key, found \"\"";
        return StepResult::Fail;
    }
    std::string error;
    const auto want = parsePrefValue(*type, c.words[4], error);
    if (!want) {
        why = "expected " + error;
        return StepResult::Fail;
    }
    if (!expect) {
        // The visit passes the value in its own type, so an int is stored as an int and not turned
        // into a float or text.
        std::visit([&](const auto& v) { setPrefValue(key, v); }, *want);
        return StepResult::Done;
    }
    const auto found = PrefStore::value(key);
    // The stored type has to match as well: an int 1 does not satisfy an expected float 1. This
    // check also makes the std::get on `found` below valid.
    bool same = found && found->index() == want->index();
    if (same && *type == PrefType::Float) {
        const float a = std::get<float>(*found), b = std::get<float>(*want);
        // The tolerance is relative above 1 and fixed below: about 0.1 for an expected 1000, and
        // 0.0001 for an expected 0.5.
        same = std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
    } else if (same) {
        same = *found == *want;
    }
    if (same) return StepResult::Done;
    // Names both the wanted and the found value, so a failed script can be understood from its
    // message alone.
    why = "expected pref " + key + " " + describePrefValue(*want) + ", found " +
          (found ? describePrefValue(*found) : std::string("nothing stored"));
    return StepResult::Fail;
}

// The constructor of the global object below registers the commands during static initialization,
// before main runs.
struct Commands {
    Commands() {
        ScenarioRunner::registerCommand("expect pref",
                                        [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                                            return prefCommand(c, true, why);
                                        });
        ScenarioRunner::registerCommand("set pref",
                                        [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                                            return prefCommand(c, false, why);
                                        });
        ScenarioRunner::registerCommand("remote refresh",
                                        [](ScenarioRunner&, const ScenarioCommand&, std::string&) {
                                            // Done only means that the file was read. Subscribers
                                            // hear of it when the pump delivers the event at the
                                            // end of a frame, so a script should let a frame pass
                                            // before it expects their reaction.
                                            RemoteSettings::fetch();
                                            return StepResult::Done;
                                        });
    }
} g_commands;

} // namespace
} // namespace platform
