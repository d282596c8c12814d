/*
 * Rebuilds the camera position from the target every late update; only the height is eased from
 * one frame to the next.
 */
#include "game/bike/smooth_follow.h"

#include "game/bike/shadow_focus.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

void SmoothFollow::onLateUpdate() {
    if (!target) return;
    Transform& self = transform();
    const glm::vec3 targetPos = target->transform().position();
    const float wantedHeight = targetPos.y + height;
    const float currentYaw = self.eulerAngles().y;
    float currentHeight = self.position().y;
    // At damping 2 and a 0.02 s frame, k is 0.04; the clamp stops a long frame from overshooting
    // the wanted height.
    const float k = std::clamp(heightDamping * Time::deltaTime(), 0.0f, 1.0f);
    currentHeight += (wantedHeight - currentHeight) * k;

    const glm::quat yaw = glm::angleAxis(glm::radians(currentYaw), glm::vec3(0, 1, 0));
    glm::vec3 pos = targetPos - yaw * glm::vec3(0, 0, 1) * distance;
    pos.y = currentHeight;
    // The position is set first because lookAt aims from it.
    self.setPosition(pos);
    self.lookAt(targetPos);
    focusShadows(targetPos);
}
