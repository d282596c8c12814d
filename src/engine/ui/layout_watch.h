#pragma once
// Watches the laid-out UI every frame while a cover (a banner, or a strip of an overlay
// canvas such as the save notice) is on screen and remembers every widget at rest that the
// cover met. The --report lists them as "ui.bannerOverlaps" (empty when all is well), beside
// "ui.banners", every banner seen, and "ui.drawable", the size the run laid out at.
//
// A widget counts once it stays put for two frames: panels slide in from beyond the screen's
// edge and may pass under a banner on the way, and a tap on the banner never reaches them.
#include "engine/core/engine.h"
#include "engine/ui/layout_checks.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

class LayoutWatch : public Subsystem {
public:
    LayoutWatch();
    ~LayoutWatch() override;
    static LayoutWatch* current();

    void lateUpdate() override;
    // "widget path (under cover name)" for every widget seen under a cover this run.
    const std::set<std::string>& bannerOverlaps() const { return overlaps_; }

private:
    std::set<std::string> overlaps_;
    std::set<std::string> covers_;
    std::vector<CoveredWidget> lastFrame_;
    int reportToken_ = 0;
};

} // namespace engine
