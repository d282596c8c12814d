/*
 * Builds a course's colliders and gates under a parent transform. flat() and slope() make only box
 * colliders and append their shape to the caller's Looks, which dress() turns into meshes, so they
 * must run before it. Checkpoints and the finish are trigger boxes that get their posts at once
 * and leave nothing in Looks.
 */
#include "content/prefabs/track_builder.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/checkpoint.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace track {
namespace {

constexpr float kMaxBlockLength = 40.0f;

GameObject& surface(Transform& parent, const std::string& name) {
    GameObject& go = createObject(name, &parent);
    go.tag = "Ground";
    return go;
}

GameObject& volume(Transform& parent, const std::string& name, const std::string& tag, glm::vec3 at,
                   glm::vec3 size) {
    GameObject& go = createObject(name, &parent);
    go.tag = tag;
    go.setLayerByName("Ignore Raycast");
    go.transform().setPosition(at);
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(size);
    // Raised by half its height so that `at` marks the ground: a checkpoint 4 high at y = 1 spans
    // 1 to 5, and child posts start at local y = 0.
    c.setCenter({0.0f, size.y * 0.5f, 0.0f});
    c.setIsTrigger(true);
    return go;
}

GameObject& post(Transform& parent, glm::vec3 at, float height, glm::vec4 colour) {
    GameObject& p = createPrimitive(PrimitiveType::Cylinder, "Post", colour, &parent);
    p.transform().setLocalPosition(at + glm::vec3(0, height * 0.5f, 0));
    // Half the height as y scale fits a cylinder two units tall: a 2.6 post is centred at 1.3 and
    // scaled by 1.3.
    p.transform().setLocalScale({0.15f, height * 0.5f, 0.15f});
    return p;
}

} // namespace

GameObject& flat(Transform& parent, float x0, float x1, float top, float depth, Looks& looks) {
    // Long spans are laid as several blocks: contacts and ray casts against one huge box
    // lose precision, and the wheels feel it as a rough road.
    GameObject* first = nullptr;
    // A span of 100 gives ceil(2.5) = 3 blocks of about 33.3. The minimum of one keeps `first` set
    // even for a zero span.
    const int pieces = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kMaxBlockLength)));
    const float step = (x1 - x0) / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float a = x0 + step * static_cast<float>(i), b = a + step;
        GameObject& go = surface(parent, "Ground");
        go.transform().setPosition({(a + b) * 0.5f, top - depth * 0.5f, 0.0f});
        auto& c = go.addComponent<BoxCollider>();
        c.setSize({b - a, depth, kTrackWidth});
        c.setFriction(1.0f);
        if (!first) first = &go;
    }
    // One entry covers the whole span, so the split never shows in the drawn strip. The caller
    // gets back only the first block; changing it leaves the others as they are.
    looks.flats.push_back({x0, x1, top, top - depth});
    return *first;
}

GameObject& slope(Transform& parent, glm::vec2 a, glm::vec2 b, float base, Looks& looks) {
    // The riding surface is a thin box laid along the slope, its top face from a to b.
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    const float angle = std::atan2(d.y, d.x);
    // Must match the thickness in dressSlopes(), or the drawn deck and the collider part.
    const float thick = 0.4f;
    GameObject& go = surface(parent, "Ramp");
    const glm::vec2 normal(-std::sin(angle), std::cos(angle));
    // From (0, 0) to (4, 3) the normal is (-0.6, 0.8), so the centre moves from (2, 1.5) to (2.12,
    // 1.34). This needs a left of b: otherwise the normal points down and the box lies above the
    // line.
    const glm::vec2 mid = (a + b) * 0.5f - normal * (thick * 0.5f);
    go.transform().setPosition({mid.x, mid.y, 0.0f});
    go.transform().setEulerAngles({0.0f, 0.0f, glm::degrees(angle)});
    auto& c = go.addComponent<BoxCollider>();
    c.setSize({len, thick, kTrackWidth});
    c.setFriction(1.0f);
    looks.slopes.push_back({a, b, base});
    return go;
}

GameObject& checkpoint(Transform& parent, float x, float y, const std::vector<GameObject*>& bikes) {
    GameObject& go = volume(parent, "Checkpoint", "Checkpoint", {x, y, 0.0f}, {1.0f, 4.0f, kTrackWidth});
    auto& cp = go.addComponent<Checkpoint>();
    for (GameObject* b : bikes)
        cp.motorcyclePrefab.emplace_back(b);
    const glm::vec4 idle{0.9f, 0.2f, 0.15f, 1.0f};
    GameObject& near = post(go.transform(), {0.0f, 0.0f, -kTrackWidth * 0.5f}, 2.6f, idle);
    GameObject& far = post(go.transform(), {0.0f, 0.0f, kTrackWidth * 0.5f}, 2.6f, idle);
    cp.objectToChangeColor = near.getComponent<MeshRenderer>();
    cp.objectToChangeColor2 = far.getComponent<MeshRenderer>();
    auto& sound = go.addComponent<AudioSource>();
    sound.clip = AudioClips::get("checkpoint");
    sound.playOnAwake = false;
    return go;
}

GameObject& finish(Transform& parent, float x, float y) {
    GameObject& go = volume(parent, "Finish", "Finish", {x, y, 0.0f}, {1.0f, 5.0f, kTrackWidth});
    const glm::vec4 white{0.95f, 0.95f, 0.95f, 1.0f};
    post(go.transform(), {0.0f, 0.0f, -kTrackWidth * 0.5f - 0.2f}, 3.6f, white);
    post(go.transform(), {0.0f, 0.0f, kTrackWidth * 0.5f + 0.2f}, 3.6f, white);
    GameObject& banner = createObject("Banner", &go.transform());
    banner.transform().setLocalPosition({0.0f, 3.4f, 0.0f});
    // Reaches from post centre to post centre, 2.2 either side of the middle, and from 3.1 to 3.7
    // in height, just over the post tops.
    banner.transform().setLocalScale({0.2f, 0.6f, kTrackWidth + 0.4f});
    Material m = Material::lit(white);
    m.pattern = Pattern::Checker;
    m.patternColor = {0.05f, 0.05f, 0.05f, 1.0f};
    m.patternScale = 3.0f;
    banner.addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Box), m);
    return go;
}

} // namespace track
