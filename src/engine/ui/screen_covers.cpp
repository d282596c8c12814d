/*
 * Gathers the covers from every source subsystem and works out the full-width band of the screen
 * left between them.
 */
#include "engine/ui/screen_covers.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

std::vector<ScreenCover> ScreenCovers::at(glm::ivec2 drawable) {
    std::vector<ScreenCover> covers;
    if (!Engine::exists()) return covers;
    for (const ScreenCoverSource* source : Engine::current().subsystems<ScreenCoverSource>()) {
        std::vector<ScreenCover> more = source->screenCovers(drawable);
        covers.insert(covers.end(), more.begin(), more.end());
    }
    return covers;
}

ScreenRect ScreenCovers::safeArea(glm::ivec2 drawable, const std::vector<ScreenCover>& covers) {
    const glm::vec2 screen(drawable);
    float bottom = 0.0f, top = screen.y;
    for (const ScreenCover& c : covers) {
        // Covers wholly off the screen, or only touching its edge, take no space.
        if (c.max.x <= 0 || c.min.x >= screen.x || c.max.y <= 0 || c.min.y >= screen.y) continue;
        // On a 720 high screen a cover from y 0 to 100 has 620 above and 0 below, so it raises the
        // bottom to 100.
        const float above = screen.y - c.max.y, below = c.min.y;
        if (below >= above)
            top = std::min(top, c.min.y);
        else
            bottom = std::max(bottom, c.max.y);
    }
    // At 720 high, a band under 180 is given up for the full height.
    const float least = screen.y * 0.25f;
    if (top - bottom < least) {
        // Covers that leave less than that free are drawn over the UI and show up in the
        // overlap check instead.
        bottom = 0.0f;
        top = screen.y;
    }
    return {{0.0f, bottom}, {screen.x, top}};
}

} // namespace engine
