#pragma once
// How the three bikes look: the visible parts hung on the frame, the forks and the wheels.
// Only looks are made here (no colliders, no bodies), so the bikes ride the same whatever
// they wear. Coordinates are the bike's own: ground at y = 0, the middle of the wheelbase at
// x = 0, the side the camera sees at -z.
#include "engine/core/engine.h"

#include <glm/glm.hpp>

namespace prefab {

struct BikeLook {
    enum class Style { Sport, Dirt, Heavy } style;
    glm::vec4 paint, trim, seat, metal;
    int number; // on the plates
};

// `frameCenter` is where the frame body stands in bike coordinates.
void frameLooks(engine::Transform& frame, glm::vec2 frameCenter, const BikeLook& look);
// The fork from the steering head to the front axle, and the swing arm from its pivot to
// the rear axle, each on its own body laid along the bar between those points.
void forkLooks(engine::Transform& fork, glm::vec2 head, glm::vec2 axle, const BikeLook& look);
void swingArmLooks(engine::Transform& arm, glm::vec2 pivot, glm::vec2 axle, const BikeLook& look);
void wheelLooks(engine::Transform& wheel, float radius, bool front, const BikeLook& look);

} // namespace prefab
