/*
 * Turns position goals into limb poses by passing each limb, target and weight to solveLimb. A
 * solver component uses the effectors its callers left on it, while a rig first gathers goals from
 * its listeners. The subsystem runs the rigs before the solvers, so a solver starts from bones the
 * rigs have already posed.
 */
#include "engine/ik/biped_ik.h"

namespace engine {

// Effector weights start at 1 and are not reset here, so an effector nobody sets pulls its limb
// toward the world origin.
void FullBodyBipedIK::solve() {
    solveLimb(limbs.leftArm, solver.leftHandEffector.position, solver.leftHandEffector.positionWeight);
    solveLimb(limbs.rightArm, solver.rightHandEffector.position, solver.rightHandEffector.positionWeight);
    solveLimb(limbs.leftLeg, solver.leftFootEffector.position, solver.leftFootEffector.positionWeight);
    solveLimb(limbs.rightLeg, solver.rightFootEffector.position, solver.rightFootEffector.positionWeight);
}

void HumanoidRig::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].positionWeight = weight;
}

void HumanoidRig::setIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    goals_[static_cast<int>(goal)].position = position;
}

void HumanoidRig::runIKPasses() {
    // Only the weights are cleared; positions carry over. A limb that no listener weights this
    // frame is left alone by solveLimb.
    for (auto& g : goals_)
        g.positionWeight = 0.0f;
    for (std::size_t layer = 0; layer < ikPassLayers.size(); ++layer) {
        if (!ikPassLayers[layer]) continue;
        for (auto& c : gameObject().components()) {
            // Tested again for each layer, so a listener disabled during layer 0 gets no call for
            // layer 1.
            if (!c->isActiveAndEnabled() || c->markedForDestroy()) continue;
            if (auto* l = dynamic_cast<AnimatorIKListener*>(c.get()))
                l->onAnimatorIK(static_cast<int>(layer));
        }
    }
    // Solving waits for all layers, so a goal set in a later layer replaces an earlier one.
    auto goal = [&](AvatarIKGoal g) -> const IKEffector& { return goals_[static_cast<int>(g)]; };
    solveLimb(limbs.leftArm, goal(AvatarIKGoal::LeftHand).position,
              goal(AvatarIKGoal::LeftHand).positionWeight);
    solveLimb(limbs.rightArm, goal(AvatarIKGoal::RightHand).position,
              goal(AvatarIKGoal::RightHand).positionWeight);
    solveLimb(limbs.leftLeg, goal(AvatarIKGoal::LeftFoot).position,
              goal(AvatarIKGoal::LeftFoot).positionWeight);
    solveLimb(limbs.rightLeg, goal(AvatarIKGoal::RightFoot).position,
              goal(AvatarIKGoal::RightFoot).positionWeight);
}

namespace {

// Rigs and IK solve after every late update of the frame, before the frame is drawn.
class IKSystem : public Subsystem {
public:
    explicit IKSystem(Engine& e) : engine_(e) {}
    void lateUpdate() override {
        // Every rig's passes, then every solver: a rider's solver reads only its own rig.
        auto live = [](Component* c) {
            return c->enabled() && !c->markedForDestroy() && c->gameObject().activeInHierarchy();
        };
        for (HumanoidRig* rig : engine_.activeComponents<HumanoidRig>())
            if (live(rig)) rig->runIKPasses();
        for (FullBodyBipedIK* ik : engine_.activeComponents<FullBodyBipedIK>())
            if (live(ik)) ik->solve();
    }

private:
    Engine& engine_;
};

SubsystemRegistration g_ik{"ik", 45, [](Engine& e) { return std::make_unique<IKSystem>(e); }};

} // namespace
} // namespace engine
