// Two-bone limb solving.
#include "engine/ik/limb_ik.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Case {
    const char* what;
    glm::vec3 target;
    glm::vec3 pole;
    // Chooses the checks: a reachable target must be met, any other only sets the direction.
    bool reachable;
};

TEST(LimbIk, SolvesReachableTargetsKeepsBoneLengthsAndBendsTowardThePole) {
    // A straight limb of two bones, each 0.5 long, so it reaches 1.0 at most.
    const glm::vec3 root(0, 0, 0), mid(0, -0.5f, 0), end(0, -1.0f, 0);
    const Case cases[] = {
        {"straight down, a bit closer", {0, -0.8f, 0}, {0, -0.5f, 1}, true},
        {"forward and up", {0.6f, -0.2f, 0}, {0, 0, 1}, true},
        {"bend the other way", {0.3f, -0.6f, 0}, {0, -0.5f, -1}, true},
        {"out of reach: stretches toward it", {0, -3.0f, 0}, {0, 0, 1}, false},
        {"too close: folds as far as it can", {0, -0.0001f, 0}, {1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LimbSolution s = solveTwoBone(root, mid, end, c.target, c.pole);
        // Bone lengths must hold in every case, also when the target cannot be met.
        EXPECT_NEAR(glm::length(s.mid - root), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::length(s.end - s.mid), 0.5f, 1e-3f);
        if (c.reachable) {
            EXPECT_LT(glm::distance(s.end, c.target), 1e-3f);
            // The middle joint lies on the pole's side of the root-target line.
            const glm::vec3 axis = glm::normalize(c.target - root);
            // Taking away the part along the axis leaves the sideways offset of the joint; the
            // same is done for the pole, and a positive dot product means both point to the same
            // side.
            const glm::vec3 off = (s.mid - root) - axis * glm::dot(s.mid - root, axis);
            const glm::vec3 poleOff = (c.pole - root) - axis * glm::dot(c.pole - root, axis);
            EXPECT_GT(glm::dot(off, poleOff), 0.0f);
        } else {
            const glm::vec3 dir = glm::normalize(c.target - root);
            // For the target 3.0 away the end can only get to 1.0, so its direction is compared
            // and not its position. The end must stay off the root even when folded, or it has no
            // direction.
            EXPECT_GT(glm::dot(glm::normalize(s.end - root), dir), 0.999f);
        }
    }
}

} // namespace
