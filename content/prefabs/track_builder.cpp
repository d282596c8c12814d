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

Material patterned(glm::vec4 colour, glm::vec4 pattern, float scale) {
    Material m = Material::lit(colour);
    m.pattern = Pattern::Checker;
    m.patternColor = pattern;
    m.patternScale = scale;
    return m;
}

GameObject& volume(Transform& parent, const std::string& name, const std::string& tag, glm::vec3 at,
                   glm::vec3 size) {
    GameObject& go = createObject(name, &parent);
    go.tag = tag;
    go.setLayerByName("Ignore Raycast");
    go.transform().setPosition(at);
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(size);
    c.setCenter({0.0f, size.y * 0.5f, 0.0f});
    c.setIsTrigger(true);
    return go;
}

GameObject& post(Transform& parent, glm::vec3 at, float height, glm::vec4 colour) {
    GameObject& p = createPrimitive(PrimitiveType::Cylinder, "Post", colour, &parent);
    p.transform().setLocalPosition(at + glm::vec3(0, height * 0.5f, 0));
    p.transform().setLocalScale({0.15f, height * 0.5f, 0.15f});
    return p;
}

} // namespace

GameObject& flat(Transform& parent, float x0, float x1, float top, float depth, const Style& s) {
    // Long spans are laid as several blocks: contacts and ray casts against one huge box
    // lose precision, and the wheels feel it as a rough road.
    GameObject* first = nullptr;
    const int pieces = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kMaxBlockLength)));
    const float step = (x1 - x0) / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float a = x0 + step * static_cast<float>(i), b = a + step;
        GameObject& go = surface(parent, "Ground");
        go.transform().setPosition({(a + b) * 0.5f, top - depth * 0.5f, 0.0f});
        auto& c = go.addComponent<BoxCollider>();
        c.setSize({b - a, depth, kTrackWidth});
        c.setFriction(1.0f);
        GameObject& lookObj = createObject("Look", &go.transform());
        lookObj.transform().setLocalScale({b - a, depth, kTrackWidth});
        lookObj.addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Box),
                                           patterned(s.ground, s.groundPattern, 0.5f));
        if (!first) first = &go;
    }
    return *first;
}

GameObject& slope(Transform& parent, glm::vec2 a, glm::vec2 b, float base, const Style& s) {
    // The riding surface is a thin box laid along the slope; a wedge below it fills the
    // space to the ground so the ramp reads as solid.
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    const float angle = std::atan2(d.y, d.x);
    const float thick = 0.4f;
    GameObject& go = surface(parent, "Ramp");
    const glm::vec2 normal(-std::sin(angle), std::cos(angle));
    const glm::vec2 mid = (a + b) * 0.5f - normal * (thick * 0.5f);
    go.transform().setPosition({mid.x, mid.y, 0.0f});
    go.transform().setEulerAngles({0.0f, 0.0f, glm::degrees(angle)});
    auto& c = go.addComponent<BoxCollider>();
    c.setSize({len, thick, kTrackWidth});
    c.setFriction(1.0f);
    GameObject& top = createObject("Look", &go.transform());
    top.transform().setLocalScale({len, thick, kTrackWidth});
    top.addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Box),
                                   patterned(s.ramp, s.rampPattern, 1.0f));

    // Wedge look: rises along +x (or falls), from the low end's height down to `base`.
    const bool rising = b.y > a.y;
    const float high = std::max(a.y, b.y) - thick * 0.6f;
    const float low = std::min(a.y, b.y);
    if (high - base > 0.05f) {
        GameObject& wedge = createObject("Fill", &parent);
        // The wedge mesh is centred on its origin.
        wedge.transform().setPosition({(a.x + b.x) * 0.5f, (base + high) * 0.5f, 0.0f});
        wedge.transform().setEulerAngles({0.0f, rising ? 90.0f : -90.0f, 0.0f});
        wedge.transform().setLocalScale({kTrackWidth * 0.98f, high - base, std::fabs(d.x)});
        wedge.addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Ramp), Material::lit(s.rampPattern));
        if (low - base > 0.05f) {
            GameObject& block = createPrimitive(PrimitiveType::Box, "Fill", s.rampPattern, &parent);
            block.transform().setPosition({(a.x + b.x) * 0.5f, base + (low - base) * 0.5f, 0.0f});
            block.transform().setLocalScale({std::fabs(d.x), low - base, kTrackWidth * 0.98f});
        }
    }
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
    banner.transform().setLocalScale({0.2f, 0.6f, kTrackWidth + 0.4f});
    Material m = Material::lit(white);
    m.pattern = Pattern::Checker;
    m.patternColor = {0.05f, 0.05f, 0.05f, 1.0f};
    m.patternScale = 3.0f;
    banner.addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Box), m);
    return go;
}

} // namespace track
