// Runs both simulated ad networks inside the engine: their clocks follow real time, so ads
// load, count down and close the same while the game is paused at a tiny time scale. Also
// the --ads option and the "ads ..." scenario commands.
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/render/render_hooks.h"
#include "engine/script/scenario.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen_covers.h"
#include "platform/ad_network_a/ad_network_a.h"
#include "platform/ad_network_b/ad_network_b.h"
#include "platform/ad_sim/ad_draw.h"
#include "platform/ad_sim/ad_sim.h"

#include <memory>
#include <optional>
#include <sstream>

namespace platform {
namespace {

// Supplies the position words for the cover text built in screenCovers(). The switch has no
// default, so the empty string after it is reached only by a value outside the enumerators.
const char* anchorWord(ScreenAnchor a) {
    switch (a) {
    case ScreenAnchor::TopLeft:
        return "top left";
    case ScreenAnchor::TopCenter:
        return "top";
    case ScreenAnchor::TopRight:
        return "top right";
    case ScreenAnchor::BottomLeft:
        return "bottom left";
    case ScreenAnchor::BottomCenter:
        return "bottom";
    case ScreenAnchor::BottomRight:
        return "bottom right";
    case ScreenAnchor::Center:
        return "centre";
    }
    return "";
}

// Clears the shared simulator together with both networks, so none of the three keeps state that
// refers to an ad the others have forgotten. It runs when the subsystem is constructed and again
// at shutdown.
void resetAll() {
    AdSim::get().reset();
    AdNetworkA::reset();
    AdNetworkB::reset();
}

// Also what the UI and the renderer ask of the ads: the shown ad takes every click (the UI
// below it gets none), banners take their own taps (the UI lays itself out beside them), and
// both are drawn over the UI.
class AdsSubsystem : public engine::Subsystem,
                     public engine::PointerBlocker,
                     public engine::ScreenCoverSource,
                     public engine::OverlayPass {
public:
    // The simulator is a process-wide object that outlives an engine, so a new subsystem starts by
    // dropping whatever an earlier engine left in it.
    AdsSubsystem() { resetAll(); }
    void frameBegin() override { AdSim::get().frame(); }
    // Clicks are read late so that input fed by any part of the frame (window, scripts) counts.
    void lateUpdate() override {
        // Input has to come before deliver(): a click that closes or taps an ad can queue SDK
        // events, and this order hands them over in the same frame. Swapped, they would wait for
        // the next delivery point.
        AdSim::get().handleInput();
        AdSim::get().deliver(); // events raised during this frame's updates
    }
    // Handlers registered with the simulator are function objects that may refer to game objects,
    // so they are dropped here instead of staying in the static simulator after the engine is
    // gone.
    void shutdown() override { resetAll(); }

    // Depends on the full-screen ad alone; a banner on screen leaves this false, and the UI keeps
    // its clicks.
    bool pointerBlocked() const override { return AdSim::get().showing(); }
    // The banners are asked for again on each call because their rectangles depend on the drawable
    // size. A banner with unit id u1 anchored at TopCenter is described as the network name
    // followed by "banner u1 at the top".
    std::vector<engine::ScreenCover> screenCovers(glm::ivec2 drawable) const override {
        std::vector<engine::ScreenCover> covers;
        for (const BannerState& b : AdSim::get().banners(drawable))
            covers.push_back({std::string(adNetworkName(b.network)) + " banner " + b.adUnitId + " at the " +
                                  anchorWord(b.anchor),
                              b.rect.min, b.rect.max});
        return covers;
    }
    int overlayOrder() const override { return 900; }
    void drawOverlay(glm::ivec2 drawable) override { drawAds(drawable); }
};

// Constructing this static object registers the factory before main() runs. The factory ignores
// the engine it is given, since the subsystem reaches the simulator through AdSim::get().
engine::SubsystemRegistration g_subsystem{"ads", engine::SubsystemOrder::Ads,
                                          [](engine::Engine&) { return std::make_unique<AdsSubsystem>(); }};

// The check returns an error text, or an empty string to accept the value. It looks only at
// whether a name was given; the file itself is first read by the "ads config" startup step.
engine::OptionRegistration g_option{
    {"--ads", "FILE", "simulated ad networks: fill, latency, failures (JSON)",
     [](const std::string& v) { return v.empty() ? std::string("--ads needs a file name") : ""; }}};

// Must run after the AdsSubsystem constructor, because the reset there would discard a
// configuration loaded earlier. Without --ads nothing is configured and the simulator keeps what
// the reset left.
engine::StartupRegistration g_startup{{"ads config", 20, [](engine::Engine&, const engine::LaunchOptions& o) {
                                           if (o.has("--ads"))
                                               AdSim::get().configure(AdConfig::load(o.get("--ads")));
                                           return true; // a bad file falls back to the defaults
                                       }}};

// --report: what the networks were asked and what the player saw.
struct ReportFigures {
    // Registers a callback, so the figures are read when the report is put together and not at
    // registration. Each network gets an object under "ads", keyed "a" or "b" like the words the
    // scenario commands take; calls and events are reported as log lengths.
    ReportFigures() {
        engine::Report::addProvider([](nlohmann::json& report) {
            const AdSim& sim = AdSim::get();
            for (AdNetworkId n : {AdNetworkId::A, AdNetworkId::B})
                report["ads"][n == AdNetworkId::A ? "a" : "b"] = {{"calls", sim.calls(n).size()},
                                                                  {"events", sim.events(n).size()},
                                                                  {"shown", sim.shownCount(n)},
                                                                  {"watchedToEnd", sim.completedCount(n)}};
        });
    }
} g_report;

using engine::ScenarioCommand;
using engine::ScenarioRunner;
using engine::StepResult;

// Sets the reason and returns Fail in one expression, which lets the close, watch and tap commands
// use it as the other arm of their conditional.
StepResult needAd(std::string& why) {
    why = "expected an ad on screen, found none";
    return StepResult::Fail;
}

// The constructor of the static g_commands registers the commands. In their handlers, words
// includes the command's own two words, so the first argument is words[2] and a command without
// arguments has size 2.
struct Commands {
    Commands() {
        // Close, watch and tap act on the simulator directly, without a pointer position or a
        // layout. The bool each call returns decides between Done and the "found none" failure.
        ScenarioRunner::registerCommand("ads close",
                                        [](ScenarioRunner&, const ScenarioCommand&, std::string& why) {
                                            return AdSim::get().close() ? StepResult::Done : needAd(why);
                                        });
        ScenarioRunner::registerCommand("ads watch",
                                        [](ScenarioRunner&, const ScenarioCommand&, std::string& why) {
                                            return AdSim::get().watchToEnd() ? StepResult::Done : needAd(why);
                                        });
        ScenarioRunner::registerCommand("ads tap",
                                        [](ScenarioRunner&, const ScenarioCommand&, std::string& why) {
                                            return AdSim::get().tapThrough() ? StepResult::Done : needAd(why);
                                        });
        // ads wait [SECONDS]: until an ad is on screen (60 s of real time at most).
        ScenarioRunner::registerCommand(
            "ads wait", [](ScenarioRunner& r, const ScenarioCommand& c, std::string& why) {
                // Used when no number is given: "ads wait" has two words and keeps 60, while "ads
                // wait 5" has three and replaces it.
                double limit = 60.0;
                if (c.words.size() > 3) {
                    why = "expected ads wait [SECONDS], found " + c.text;
                    return StepResult::Fail;
                }
                if (c.words.size() == 3) {
                    try {
                        // stod throws both for text that does not start with a number and for a
                        // value out of range; the catch turns either into a failed step instead of
                        // letting the exception leave the handler.
                        limit = std::stod(c.words[2]);
                    } catch (...) {
                        why = "expected a number of seconds, found '" + c.words[2] + "'";
                        return StepResult::Fail;
                    }
                }
                // Tested before the time limit, so an ad that is up when the limit is reached
                // still passes. With "ads wait 0" the step succeeds if an ad is already showing
                // and fails at once otherwise.
                if (AdSim::get().showing()) return StepResult::Done;
                // Elapsed time is measured from the start of the command in real seconds, so a
                // slowed game does not stretch the wait. With a limit of 5 and a start at 12.0,
                // the first check at 17.0 or later fails.
                if (AdSim::get().now() - r.commandStartRealTime() >= limit) {
                    // A stream prints the limit in short form, "60" where std::to_string would
                    // give "60.000000".
                    std::ostringstream s;
                    s << "expected an ad on screen within " << limit << " s, found none";
                    why = s.str();
                    return StepResult::Fail;
                }
                return StepResult::Wait;
            });
        // ads expect none | ads expect a|b [image|video|rewarded]: what the full-screen ad is.
        ScenarioRunner::registerCommand("ads expect", [](ScenarioRunner&, const ScenarioCommand& c,
                                                         std::string& why) {
            const auto& w = c.words;
            // overlay() needs a drawable size for its layout, but only visible, network and format
            // are read below, none of the rectangles.
            const AdOverlayState o = AdSim::get().overlay({1280, 720});
            const std::string found =
                o.visible ? std::string(adNetworkName(o.network)) + " " + adFormatName(o.format) : "no ad";
            // Handled ahead of the network lookup, because "none" is not a network word and would
            // otherwise end in the usage message.
            if (w.size() == 3 && w[2] == "none") {
                if (!o.visible) return StepResult::Done;
                why = "expected no ad on screen, found " + found;
                return StepResult::Fail;
            }
            const auto network = w.size() > 2 ? adNetworkFromWord(w[2]) : std::nullopt;
            // Stays empty in two cases: no fourth word, which accepts any format, and an unknown
            // fourth word, which is an error. The size test below tells them apart: "ads expect a"
            // goes on, "ads expect a movie" fails with the usage text.
            std::optional<AdFormat> format;
            if (w.size() == 4 && w[3] == "image") format = AdFormat::ImageInterstitial;
            if (w.size() == 4 && w[3] == "video") format = AdFormat::VideoInterstitial;
            if (w.size() == 4 && w[3] == "rewarded") format = AdFormat::RewardedVideo;
            if (!network || w.size() > 4 || (w.size() == 4 && !format)) {
                why = "expected ads expect none|a|b [image|video|rewarded], found " + c.text;
                return StepResult::Fail;
            }
            // visible has to be part of the test: a default AdOverlayState already holds network A
            // and ImageInterstitial, so "ads expect a image" could match with nothing on screen.
            if (o.visible && o.network == *network && (!format || o.format == *format))
                return StepResult::Done;
            why = "expected " + std::string(adNetworkName(*network)) + " " +
                  (format ? adFormatName(*format) : "ad") + " on screen, found " + found;
            return StepResult::Fail;
        });
        // ads called a|b "TEXT": some recorded call of that network reads TEXT, e.g.
        // ads called b "setMetaData(gdpr, consent, true)".
        ScenarioRunner::registerCommand(
            "ads called", [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                // Exactly four words are required, so the call text must arrive as one quoted word
                // even when it contains spaces. The size test also guards the access to words[2].
                const auto network = c.words.size() == 4 ? adNetworkFromWord(c.words[2]) : std::nullopt;
                if (!network) {
                    why = "expected ads called a|b \"CALL\", found " + c.text;
                    return StepResult::Fail;
                }
                const auto& calls = AdSim::get().calls(*network);
                // Searches the whole call log, so an early call still counts after later ones. The
                // comparison is exact, arguments and punctuation included, and delivered events
                // are not searched.
                for (const auto& call : calls)
                    if (call.text() == c.words[3]) return StepResult::Done;
                why = "expected the call " + c.words[3] + ", found " +
                      (calls.empty() ? std::string("no calls") : "last " + calls.back().text());
                return StepResult::Fail;
            });
        // ads next a|b banner|interstitial|rewarded fill|fail ["message"]
        ScenarioRunner::registerCommand("ads next", [](ScenarioRunner&, const ScenarioCommand& c,
                                                       std::string& why) {
            const auto& w = c.words;
            // Each word is read only after its own size test, so a short command leaves the values
            // empty or false and reaches the usage message without indexing past the end.
            const auto network = w.size() > 2 ? adNetworkFromWord(w[2]) : std::nullopt;
            const auto kind = w.size() > 3 ? adKindFromWord(w[3]) : std::nullopt;
            const bool outcome = w.size() > 4 && (w[4] == "fill" || w[4] == "fail");
            if (w.size() < 5 || w.size() > 6 || !network || !kind || !outcome) {
                why = "expected ads next a|b banner|interstitial|rewarded fill|fail [\"message\"], found " +
                      c.text;
                return StepResult::Fail;
            }
            // The step is done as soon as the outcome is stored; it does not wait for a load. For
            // example, ads next b rewarded fail "no ads" has six words and stores a failure with
            // that message, while leaving out the quotes makes seven and is rejected.
            AdSim::get().scriptNext(*network, *kind, w[4] == "fill", w.size() == 6 ? w[5] : "");
            return StepResult::Done;
        });
    }
} g_commands;

} // namespace
} // namespace platform
