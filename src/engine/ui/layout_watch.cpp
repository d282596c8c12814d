/*
 * Records which resting UI widgets lie beneath banners or overlay strips, and gives scenarios a
 * step that fails when texts overlap. Each late update gathers the covers, lays out the UI and
 * compares the covered widgets with those of the update before; the ones that stayed put go into a
 * set that the report provider reads. The scenario step uses none of that state and does a layout
 * of its own.
 */
#include "engine/ui/layout_watch.h"

#include "engine/core/report.h"
#include "engine/script/scenario.h"

namespace engine {
namespace {

// expect texts apart: no two texts of one panel are drawn over each other right now, and no
// strip of an overlay canvas (the save notice) hides a text of another canvas.
struct Commands {
    Commands() {
        ScenarioRunner::registerCommand(
            "expect texts", [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                if (c.words.size() != 3 || c.words[2] != "apart") {
                    why = "expected expect texts apart, found " + c.text;
                    return StepResult::Fail;
                }
                const auto nodes = UiLayout::collect(UiLayout::drawableSize());
                const auto clashes = overlappingTexts(nodes);
                const auto hidden = coveredTexts(nodes, overlayCovers(nodes));
                if (clashes.empty() && hidden.empty()) return StepResult::Done;
                why = "expected no two texts of a panel over each other and none under a strip, found";
                for (const auto& t : clashes)
                    why += " \"" + t.first + "\" over \"" + t.second + "\";";
                for (const auto& t : hidden)
                    why += " \"" + t.first + "\" under \"" + t.second + "\";";
                // Drops the last semicolon; the early return above guarantees at least one pair
                // was appended.
                why.pop_back();
                return StepResult::Fail;
            });
    }
} g_commands;

SubsystemRegistration g_watch{"layout watch", SubsystemOrder::LayoutWatch,
                              [](Engine&) { return std::make_unique<LayoutWatch>(); }};

} // namespace

LayoutWatch::LayoutWatch() {
    // The lambda captures this, so the token is kept for the destructor to remove the provider
    // before the object is gone.
    reportToken_ = Report::addProvider([this](nlohmann::json& r) {
        const glm::ivec2 d = UiLayout::drawableSize();
        r["ui"]["drawable"] = {d.x, d.y};
        r["ui"]["bannerOverlaps"] = nlohmann::json::array();
        for (const auto& o : overlaps_)
            r["ui"]["bannerOverlaps"].push_back(o);
        r["ui"]["banners"] = nlohmann::json::array();
        for (const auto& c : covers_)
            r["ui"]["banners"].push_back(c);
    });
}

LayoutWatch::~LayoutWatch() {
    Report::removeProvider(reportToken_);
}

LayoutWatch* LayoutWatch::current() {
    return Engine::exists() ? Engine::current().subsystem<LayoutWatch>() : nullptr;
}

void LayoutWatch::lateUpdate() {
    const glm::ivec2 drawable = UiLayout::drawableSize();
    auto covers = ScreenCovers::at(drawable);
    if (covers.empty() && !overlayShown()) { // nothing to meet: no layout pass
        // Forgetting the last rectangles here keeps a widget from being matched against a position
        // from before the gap.
        lastFrame_.clear();
        return;
    }
    // Names are taken before the overlay strips join the list, so "ui.banners" leaves the strips
    // out.
    for (const auto& c : covers)
        covers_.insert(c.name);
    const auto nodes = UiLayout::collect(drawable);
    for (auto& strip : overlayCovers(nodes))
        covers.push_back(std::move(strip));
    // Each edge may drift by less than half a pixel: a left edge going from 100.0 to 100.3 is at
    // rest, one going to 100.6 is not. The set folds repeats from later frames into one entry.
    auto now = coveredWidgets(nodes, covers);
    for (const auto& c : now)
        for (const auto& before : lastFrame_)
            if (before.widget == c.widget &&
                glm::all(glm::lessThan(glm::abs(before.rect.min - c.rect.min), glm::vec2(0.5f))) &&
                glm::all(glm::lessThan(glm::abs(before.rect.max - c.rect.max), glm::vec2(0.5f))))
                overlaps_.insert(c.widget + " (under " + c.cover + ")");
    lastFrame_ = std::move(now);
}

} // namespace engine
