/*
 * Copies target positions into the IK solver's effectors in the late update. An effector whose
 * target is missing keeps its last position, and rotations are not touched.
 */
#include "game/bike/biped_effector_pinner.h"

using namespace engine;

void BipedEffectorPinner::onLateUpdate() {
    if (!ik) return;
    auto& s = ik->solver;
    if (rightHandPos) s.rightHandEffector.position = rightHandPos->transform().position();
    if (leftHandPos) s.leftHandEffector.position = leftHandPos->transform().position();
    if (rightFootPos) s.rightFootEffector.position = rightFootPos->transform().position();
    if (leftFootPos) s.leftFootEffector.position = leftFootPos->transform().position();
}
