#pragma once
// Pieces of a riding track in the x-y plane: flat ground, slopes, checkpoints, a finish.
// Riding surfaces are tagged "Ground"; volumes sit on "Ignore Raycast" so the bike's ground
// probe never sees them.
#include "engine/core/engine.h"

#include <vector>

namespace track {

constexpr float kTrackWidth = 4.0f; // z extent of the riding surfaces

struct Style {
    glm::vec4 ground{0.32f, 0.55f, 0.25f, 1.0f};
    glm::vec4 groundPattern{0.27f, 0.48f, 0.21f, 1.0f};
    glm::vec4 ramp{0.80f, 0.52f, 0.25f, 1.0f};
    glm::vec4 rampPattern{0.70f, 0.44f, 0.20f, 1.0f};
};

// A block whose top runs from x0 to x1 at height top, `depth` deep.
engine::GameObject& flat(engine::Transform& parent, float x0, float x1, float top, float depth,
                         const Style& s);
// A surface from (x0, y0) to (x1, y1) on a wedge that fills the space down to `base`.
engine::GameObject& slope(engine::Transform& parent, glm::vec2 a, glm::vec2 b, float base, const Style& s);
// A checkpoint volume at x on ground height y, respawning from `bikes`.
engine::GameObject& checkpoint(engine::Transform& parent, float x, float y,
                               const std::vector<engine::GameObject*>& bikes);
// The finish volume (tag "Finish") with an arch over the track.
engine::GameObject& finish(engine::Transform& parent, float x, float y);

} // namespace track
