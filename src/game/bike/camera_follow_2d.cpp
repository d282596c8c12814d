#include "game/bike/camera_follow_2d.h"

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
