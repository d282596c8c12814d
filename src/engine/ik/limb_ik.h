#pragma once
// Two-bone limb inverse kinematics with a pole (elbow or knee hint). Works on the world
// poses of three bone objects: upper (shoulder/hip), lower (elbow/knee) and end (hand/foot).
#include "engine/core/engine.h"

namespace engine {

struct IKLimb {
    Ref<GameObject> upper;
    Ref<GameObject> lower;
    Ref<GameObject> end;
    // Where the middle joint should point; without one the limb keeps its current bend plane.
    Ref<GameObject> pole;

    bool valid() const { return upper && lower && end; }
};

// Moves the limb's end toward `target` by `weight` (0 leaves the pose alone, 1 reaches as far
// as the bones allow) by turning the upper and lower bones. Bone lengths never change.
void solveLimb(IKLimb& limb, const glm::vec3& target, float weight);

// The pure math, for tests and other rigs: new world positions of the middle and end joints
// for a chain root-mid-end reaching for target, bending toward pole.
struct LimbSolution {
    glm::vec3 mid;
    glm::vec3 end;
};
LimbSolution solveTwoBone(const glm::vec3& root, const glm::vec3& mid, const glm::vec3& end,
                          const glm::vec3& target, const glm::vec3& pole);

} // namespace engine
