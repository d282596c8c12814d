/*
 * Writes target positions straight into the limb transforms every frame, without IK. A pair
 * missing either end is skipped.
 */
#include "game/bike/limb_pinner.h"

using namespace engine;

namespace {

void pin(const Ref<GameObject>& limb, const Ref<GameObject>& target) {
    if (limb && target) limb->transform().setPosition(target->transform().position());
}

} // namespace

void LimbPinner::onUpdate() {
    pin(hips, hipsPos);
    pin(rightHand, rightHandPos);
    pin(rightFoot, rightFootPos);
    pin(leftHand, leftHandPos);
    pin(leftFoot, leftFootPos);
}
