#pragma once
// Pieces of a riding track in the x-y plane: flat ground, slopes, checkpoints, a finish.
// Riding surfaces are tagged "Ground"; volumes sit on "Ignore Raycast" so the bike's ground
// probe never sees them.
#include "content/prefabs/track_looks.h"
#include "engine/core/engine.h"

#include <vector>

namespace track {

constexpr float kTrackWidth = 4.0f; // z extent of the riding surfaces

// The surface a track is dressed in: packed dirt, pale stone decks or asphalt.
enum class Surface { Dirt, Stone, Asphalt };

struct Style {
    Surface surface = Surface::Dirt;
    // The default theme's packed dirt and wooden ramps.
    glm::vec4 ground{0.45f, 0.33f, 0.21f, 1.0f};
    glm::vec4 groundPattern{0.40f, 0.29f, 0.18f, 1.0f};
    glm::vec4 ramp{0.80f, 0.56f, 0.30f, 1.0f};
    glm::vec4 rampPattern{0.70f, 0.47f, 0.24f, 1.0f};
};

// A block whose top runs from x0 to x1 at height top, `depth` deep. Only its collider is
// made here; the piece is noted in `looks` for dress() to draw.
engine::GameObject& flat(engine::Transform& parent, float x0, float x1, float top, float depth, Looks& looks);
// A surface from (x0, y0) to (x1, y1) standing on a skirt down to `base`, noted in `looks`.
engine::GameObject& slope(engine::Transform& parent, glm::vec2 a, glm::vec2 b, float base, Looks& looks);
// A checkpoint volume at x on ground height y, respawning from `bikes`.
engine::GameObject& checkpoint(engine::Transform& parent, float x, float y,
                               const std::vector<engine::GameObject*>& bikes);
// The finish volume (tag "Finish") with an arch over the track.
engine::GameObject& finish(engine::Transform& parent, float x, float y);

} // namespace track
