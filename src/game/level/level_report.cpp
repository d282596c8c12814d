/*
 * Keeps one process-wide record of the level and adds it to the JSON report under "level". The
 * record supplies the basic figures, and its panel string selects which of the level manager's
 * result panels is read for texts and earnings. With no manager or no open panel, just the basic
 * figures are written.
 */
#include "game/level/level_report.h"

#include "engine/core/report.h"
#include "game/level/game_manager2.h"
#include "game/progress/currency_manager.h"

LevelReport& LevelReport::current() {
    static LevelReport r;
    return r;
}

// Assigns into the existing object, so references obtained from current() stay valid and see the
// defaults.
void LevelReport::reset() {
    current() = LevelReport{};
}

namespace {

std::string shown(const engine::Ref<engine::Text>& t) {
    return t ? t->getText() : std::string();
}

// Initialising this constant registers the provider during static initialisation; the lambda body
// runs later, when it is called for a report.
const int g_report = engine::Report::addProvider([](nlohmann::json& out) {
    const LevelReport& r = LevelReport::current();
    if (r.mode < 0) return; // no level was started in this run
    nlohmann::json j{{"mode", r.mode},       {"level", r.level},           {"bike", r.bike},
                     {"panel", r.panel},     {"coins", r.coins},           {"flips", r.flips},
                     {"airTime", r.airTime}, {"finishTime", r.finishTime}, {"panelTime", r.panelTime}};
    // The figures as the panel shows them at the end of the run.
    const GameManager2* gm = GameManager2::Instance.get();
    const ResultsPanel* p = !gm                     ? nullptr
                            : r.panel == "fail"     ? gm->failResults.get()
                            : r.panel == "complete" ? gm->completeResults.get()
                                                    : nullptr;
    if (p) {
        // "shown" holds the label texts as strings, with a missing label giving an empty one,
        // while "earnings" holds the panel's numbers.
        j["shown"] = {{"greeting", shown(p->greeting)},
                      {"coins", shown(p->coins)},
                      {"airTime", shown(p->airTime)},
                      {"flips", shown(p->flips)},
                      {"total", shown(p->total)}};
        if (p->hasBonus) {
            j["shown"]["triesBonus"] = shown(p->bonus);
            j["shown"]["tries"] = shown(p->tries);
        }
        const auto e = p->earnings();
        j["earnings"] = {{"coins", e.coins},
                         {"airTime", e.airTime},
                         {"flips", e.flips},
                         {"triesBonus", e.bonus},
                         {"total", e.total()}};
        j["claimed"] = p->isClaimed();
        j["wallet"] = CurrencyManager::currencyValue;
        j["doubled"] = p->isDoubled();
    }
    out["level"] = j;
});

} // namespace
