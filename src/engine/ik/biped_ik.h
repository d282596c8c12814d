#pragma once
// Full-body biped IK as the rider uses it: four limbs, each with a position effector and a
// weight, solved once per frame after every late update (so effectors set in a late update
// of the same frame are honoured). HumanoidRig is the rider's animation rig with IK passes:
// every frame it asks its listeners for goals once per layer that requests an IK pass, then
// moves the limbs onto the weighted goals.
#include "engine/ik/limb_ik.h"

#include <array>

namespace engine {

struct IKEffector {
    glm::vec3 position{0.0f};
    float positionWeight = 1.0f;
};

struct BipedLimbs {
    IKLimb leftArm, rightArm, leftLeg, rightLeg;
};

class FullBodyBipedIK : public Cloneable<FullBodyBipedIK> {
public:
    BipedLimbs limbs;
    struct Solver {
        IKEffector leftHandEffector, rightHandEffector, leftFootEffector, rightFootEffector;
    } solver;

    void solve();
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Components on a rig's object that take part in its IK passes.
class AnimatorIKListener {
public:
    virtual ~AnimatorIKListener() = default;
    virtual void onAnimatorIK(int layerIndex) = 0;
};

class HumanoidRig : public Cloneable<HumanoidRig> {
public:
    BipedLimbs limbs;
    // Layers of the rig, and whether each one asks for an IK pass.
    std::vector<bool> ikPassLayers{true};

    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    float getIKPositionWeight(AvatarIKGoal goal) const {
        return goals_[static_cast<int>(goal)].positionWeight;
    }
    glm::vec3 getIKPosition(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)].position; }

    // One frame of the rig: goals start at weight 0, the IK passes set them, the limbs move.
    void runIKPasses();

private:
    std::array<IKEffector, 4> goals_{};
};

} // namespace engine
