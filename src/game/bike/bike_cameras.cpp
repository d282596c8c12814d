/*
 * Moves the follow cameras after their target and keeps the shadow map centred on it. The side
 * view copies x and y directly, while the chase view eases its height and keeps its own heading.
 */
#include "game/bike/bike_cameras.h"

#include "engine/render/render_settings.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {
// The followed rider is where shadows are looked at; the map covers the ground around it.
void focusShadows(const glm::vec3& at) {
    RenderSettings::shadowFocus = at;
    RenderSettings::shadowFocusRadius = 12.0f;
}
} // namespace

void CameraFollow2D::onStart() {
    cam = &gameObject();
}

void CameraFollow2D::onUpdate() {
    if (!target || !cam) return;
    Transform& t = cam->transform();
    const glm::vec3 p = target->transform().position();
    t.setPosition({p.x, p.y, t.position().z});
    focusShadows(p);
}

void SmoothFollow::onLateUpdate() {
    if (!target) return;
    Transform& self = transform();
    const glm::vec3 targetPos = target->transform().position();
    const float wantedHeight = targetPos.y + height;
    const float currentYaw = self.eulerAngles().y;
    float currentHeight = self.position().y;
    // Clamped to 1 so a long frame cannot overshoot the wanted height. With damping 2 and a 0.1 s
    // frame, k is 0.2 and a fifth of the gap closes.
    const float k = std::clamp(heightDamping * Time::deltaTime(), 0.0f, 1.0f);
    currentHeight += (wantedHeight - currentHeight) * k;

    const glm::quat yaw = glm::angleAxis(glm::radians(currentYaw), glm::vec3(0, 1, 0));
    glm::vec3 pos = targetPos - yaw * glm::vec3(0, 0, 1) * distance;
    // Replaces the target's height with the eased one, before lookAt works out the tilt from the
    // final position.
    pos.y = currentHeight;
    self.setPosition(pos);
    self.lookAt(targetPos);
    focusShadows(targetPos);
}
