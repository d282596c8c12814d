#include "content/props/themes.h"

#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

using namespace engine;

namespace themes {
namespace {

glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// The loader's colour defaults: a level that keeps them takes its theme's colours.
const glm::vec3 kLoaderGround{0.32f, 0.55f, 0.25f};
const glm::vec3 kLoaderRamp{0.80f, 0.52f, 0.25f};

GameObject& scenic(Transform& parent, PrimitiveType type, const char* name, glm::vec3 at, glm::vec3 scale,
                   glm::vec4 colour, float yaw = 0.0f) {
    GameObject& go = createPrimitive(type, name, colour, &parent);
    go.transform().setPosition(at);
    go.transform().setLocalScale(scale);
    if (yaw != 0.0f) go.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    auto* r = go.getComponent<MeshRenderer>();
    r->castShadows = false;
    return go;
}

// A deterministic spread: the same level always looks the same.
struct Dice {
    unsigned s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float((s >> 8) & 0xFFFF) / 65535.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

unsigned seedOf(const std::string& text) {
    unsigned h = 2166136261u;
    for (char c : text)
        h = (h ^ unsigned(char(c))) * 16777619u;
    return h;
}

void countryside(Transform& s, float x0, float x1, Dice& d) {
    // Far ridges, nearer hills, trees and a fence behind the track.
    for (float x = x0 - 60.0f; x < x1 + 60.0f; x += d.range(45.0f, 70.0f))
        scenic(s, PrimitiveType::Sphere, "Ridge", {x, -6.0f, d.range(120.0f, 150.0f)},
               {d.range(90.0f, 130.0f), d.range(40.0f, 60.0f), 40.0f}, rgb(0.42f, 0.55f, 0.62f));
    for (float x = x0 - 30.0f; x < x1 + 30.0f; x += d.range(28.0f, 40.0f))
        scenic(s, PrimitiveType::Sphere, "Hill", {x, -4.0f, d.range(45.0f, 65.0f)},
               {d.range(40.0f, 60.0f), d.range(14.0f, 22.0f), 30.0f}, rgb(0.36f, 0.58f, 0.26f));
    for (float x = x0; x < x1 + 20.0f; x += d.range(9.0f, 16.0f)) {
        const float z = d.range(9.0f, 22.0f);
        const float h = d.range(2.5f, 4.5f);
        scenic(s, PrimitiveType::Cylinder, "Trunk", {x, h * 0.5f - 0.5f, z}, {0.35f, h * 0.5f, 0.35f},
               rgb(0.42f, 0.28f, 0.16f));
        scenic(s, PrimitiveType::Sphere, "Crown", {x, h + 0.6f, z}, glm::vec3(d.range(2.4f, 3.4f)),
               rgb(0.18f + d.range(0.0f, 0.08f), 0.45f + d.range(0.0f, 0.1f), 0.18f));
    }
    for (float x = x0; x < x1; x += 4.0f)
        scenic(s, PrimitiveType::Box, "FencePost", {x, 0.5f, 3.2f}, {0.15f, 1.0f, 0.15f},
               rgb(0.55f, 0.38f, 0.2f));
    scenic(s, PrimitiveType::Box, "FenceRail", {(x0 + x1) * 0.5f, 0.8f, 3.2f}, {x1 - x0, 0.12f, 0.08f},
           rgb(0.62f, 0.44f, 0.24f));
    // The field the course lies in.
    scenic(s, PrimitiveType::Box, "Field", {(x0 + x1) * 0.5f, -1.6f, 40.0f}, {x1 - x0 + 400.0f, 0.2f, 80.0f},
           rgb(0.40f, 0.60f, 0.28f));
}

void cloudsea(Transform& s, float x0, float x1, Dice& d) {
    // A layer of clouds far below the platforms, a few puffs level with them and floating
    // rocks in the distance.
    for (float x = x0 - 80.0f; x < x1 + 80.0f; x += d.range(10.0f, 16.0f))
        for (int row = 0; row < 3; ++row)
            scenic(s, PrimitiveType::Sphere, "Cloud",
                   {x + d.range(-4, 4), d.range(-26.0f, -20.0f), 10.0f + row * 28.0f + d.range(-6, 6)},
                   {d.range(14.0f, 22.0f), d.range(4.0f, 7.0f), d.range(10.0f, 16.0f)},
                   rgb(0.97f, 0.97f, 1.0f));
    for (float x = x0; x < x1 + 40.0f; x += d.range(30.0f, 50.0f))
        scenic(s, PrimitiveType::Sphere, "Puff", {x, d.range(2.0f, 9.0f), d.range(25.0f, 45.0f)},
               {d.range(6.0f, 10.0f), d.range(2.0f, 3.5f), 5.0f}, rgb(1.0f, 1.0f, 1.0f));
    for (float x = x0 + 20.0f; x < x1 + 60.0f; x += d.range(60.0f, 90.0f)) {
        const glm::vec3 at{x, d.range(-4.0f, 6.0f), d.range(60.0f, 90.0f)};
        const float w = d.range(10.0f, 16.0f);
        scenic(s, PrimitiveType::Cylinder, "Island", at, {w, 1.2f, w * 0.7f}, rgb(0.38f, 0.62f, 0.30f));
        scenic(s, PrimitiveType::Sphere, "IslandRock", at - glm::vec3(0, 3.0f, 0), {w * 1.8f, 6.0f, w * 1.3f},
               rgb(0.50f, 0.44f, 0.40f));
    }
    // Thin pillars under the course so the platforms read as built, not floating boxes.
    for (float x = x0; x < x1; x += 18.0f)
        scenic(s, PrimitiveType::Cylinder, "Pillar", {x, -12.0f, 1.2f}, {0.6f, 9.0f, 0.6f},
               rgb(0.62f, 0.64f, 0.70f));
}

void skyline(Transform& s, float x0, float x1, Dice& d) {
    const glm::vec4 facades[] = {rgb(0.55f, 0.58f, 0.64f), rgb(0.70f, 0.62f, 0.52f), rgb(0.42f, 0.47f, 0.56f),
                                 rgb(0.78f, 0.76f, 0.70f), rgb(0.50f, 0.40f, 0.38f)};
    // Two rows of blocks with lit window grids, the far row taller.
    for (int row = 0; row < 2; ++row)
        for (float x = x0 - 40.0f; x < x1 + 60.0f;) {
            const float w = d.range(9.0f, 16.0f);
            const float h = row == 0 ? d.range(5.0f, 11.0f) : d.range(14.0f, 30.0f);
            const float z = row == 0 ? d.range(28.0f, 34.0f) : d.range(70.0f, 90.0f);
            GameObject& b = scenic(s, PrimitiveType::Box, "Building", {x + w * 0.5f, h * 0.5f - 0.5f, z},
                                   {w, h, 10.0f}, facades[int(d.next() * 4.99f)]);
            Material& m = b.getComponent<MeshRenderer>()->material;
            // Bands of glass between the floors read as windows from the road.
            m.pattern = Pattern::Stripes;
            m.patternColor = {0.20f, 0.28f, 0.38f, 0.75f};
            m.patternScale = 0.45f;
            x += w + d.range(1.0f, 4.0f);
        }
    scenic(s, PrimitiveType::Box, "Blocks", {(x0 + x1) * 0.5f, -0.6f, 50.0f}, {x1 - x0 + 400.0f, 0.2f, 90.0f},
           rgb(0.45f, 0.45f, 0.47f));
    // Pavement, kerb and street lamps behind the road.
    scenic(s, PrimitiveType::Box, "Pavement", {(x0 + x1) * 0.5f, -0.45f, 6.0f},
           {x1 - x0 + 120.0f, 1.0f, 8.0f}, rgb(0.62f, 0.62f, 0.60f));
    scenic(s, PrimitiveType::Box, "Kerb", {(x0 + x1) * 0.5f, -0.2f, 2.15f}, {x1 - x0 + 120.0f, 0.35f, 0.3f},
           rgb(0.85f, 0.85f, 0.82f));
    for (float x = x0; x < x1; x += 20.0f) {
        scenic(s, PrimitiveType::Cylinder, "LampPost", {x, 2.5f, 3.4f}, {0.14f, 3.0f, 0.14f},
               rgb(0.2f, 0.22f, 0.25f));
        GameObject& lamp = scenic(s, PrimitiveType::Sphere, "Lamp", {x, 5.6f, 3.0f}, glm::vec3(0.5f),
                                  rgb(1.0f, 0.95f, 0.7f));
        lamp.getComponent<MeshRenderer>()->material.emission = {1.0f, 0.9f, 0.6f};
    }
}

} // namespace

track::Style style(const levels::LevelData& level) {
    track::Style s;
    if (level.theme == "sky") {
        s.surface = track::Surface::Stone;
        s.ground = rgb(0.70f, 0.73f, 0.80f);
        s.groundPattern = rgb(0.60f, 0.63f, 0.72f);
        s.ramp = rgb(0.36f, 0.55f, 0.86f);
        s.rampPattern = rgb(0.30f, 0.46f, 0.75f);
    } else if (level.theme == "city") {
        s.surface = track::Surface::Asphalt;
        s.ground = rgb(0.25f, 0.26f, 0.29f);
        s.groundPattern = rgb(0.21f, 0.22f, 0.25f);
        s.ramp = rgb(0.84f, 0.62f, 0.16f);
        s.rampPattern = rgb(0.20f, 0.20f, 0.22f);
    } else {
        s.ground = rgb(0.45f, 0.33f, 0.21f);
        s.groundPattern = rgb(0.40f, 0.29f, 0.18f);
        s.ramp = rgb(0.80f, 0.56f, 0.30f);
        s.rampPattern = rgb(0.70f, 0.47f, 0.24f);
    }
    if (level.groundColor != kLoaderGround) {
        s.ground = {level.groundColor, 1.0f};
        s.groundPattern = {level.groundColor * 0.85f, 1.0f};
    }
    if (level.rampColor != kLoaderRamp) {
        s.ramp = {level.rampColor, 1.0f};
        s.rampPattern = {level.rampColor * 0.86f, 1.0f};
    }
    return s;
}

void scenery(props::BuildContext& ctx, const levels::LevelData& level) {
    Transform& s = createObject("Scenery", &ctx.root).transform();
    Dice d{seedOf(level.name)};
    const float x0 = level.start.x - 40.0f, x1 = level.finish.x + 40.0f;
    if (level.theme == "sky")
        cloudsea(s, x0, x1, d);
    else if (level.theme == "city")
        skyline(s, x0, x1, d);
    else
        countryside(s, x0, x1, d);
}

SkyTheme sky(const levels::LevelData& level) {
    if (level.sky == "sunset") return SkyTheme::Sunset;
    if (level.sky == "night") return SkyTheme::Night;
    if (level.sky == "city") return SkyTheme::City;
    return SkyTheme::Day;
}

const char* music(const std::string& theme) {
    if (theme == "sky") return "music_sky";
    if (theme == "city") return "music_city";
    return "music_level";
}

} // namespace themes
