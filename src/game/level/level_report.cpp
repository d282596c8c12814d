#include "game/level/level_report.h"

#include "engine//core/report.h"
#include "engine/core/json.h"
#include "game/level/game_manager2.h"

LevelReport& LevelReport::current() {
    static LevelReport r;
    return r;
}

void LevelReport::reset() {
    current() = LevelReport{};
}

namespace {

std::string shown(const engine::Ref<engine::Text>& t) {
    return t ? t->getText() : std::string();
}

const int g_report = engine::Report::addProvider([](engine::Json& out) {
    const LevelReport& r = LevelReport::current();
    if (r.mode < 0) return; // no level was started in this run
    engine::Json j{{"mode", r.mode},       {"level", r.level},           {"bike", r.bike},
                   {"panel", r.panel},     {"coins", r.coins},           {"flips", r.flips},
                   {"airTime", r.airTime}, {"finishTime", r.finishTime}, {"panelTime", r.panelTime}};
    // The figures as the panel shows them at the end of the run.
    if (GameManager2* gm = GameManager2::Instance.get()) {
        if (r.panel == "complete")
            j["shown"] = {
                {"greeting", shown(gm->exppressionWords)},  {"coins", shown(gm->collectedCoinsCompletePanel)},
                {"airTime", shown(gm->inAirTimerCoins)},    {"flips", shown(gm->flipsCoins)},
                {"triesBonus", shown(gm->levelTriedCoins)}, {"total", shown(gm->totalCoins)},
                {"tries", shown(gm->triedTimeIndicator)}};
        else if (r.panel == "fail")
            j["shown"] = {{"greeting", shown(gm->exppressionWordsFail)},
                          {"coins", shown(gm->collectedCoinFailPanel)},
                          {"airTime", shown(gm->inAirTimerCoinsFailPanel)},
                          {"flips", shown(gm->flipsCoinsFailPanel)},
                          {"total", shown(gm->totalCoinsFailPanel)}};
        const auto e = r.panel == "fail" ? gm->failEarnings() : gm->completeEarnings();
        j["earnings"] = {{"coins", e.coins},
                         {"airTime", e.airTime},
                         {"flips", e.flips},
                         {"triesBonus", r.panel == "fail" ? 0 : e.bonus},
                         {"total", e.total()}};
    }
    out["level"] = j;
});

} // namespace
