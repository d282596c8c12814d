#include "content/prefabs/bike_looks.h"

#include "content/prefabs/mesh_kit.h"
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

using namespace engine;

namespace prefab {
namespace {

constexpr float kSide = -1.0f; // the camera's side of the bike is -z

// A child of `body` whose local coordinates are the bike's own, so a part's looks can be
// written where they sit on the bike. `center` and `pitchDeg` are where the body was placed.
Transform& bikeSpace(Transform& body, glm::vec2 center, float pitchDeg) {
    GameObject& go = createObject("Looks", &body);
    go.layer = body.gameObject().layer;
    const float p = glm::radians(-pitchDeg);
    const glm::vec2 back{-center.x * std::cos(p) + center.y * std::sin(p),
                         -center.x * std::sin(p) - center.y * std::cos(p)};
    go.transform().setLocalPosition({back, 0.0f});
    go.transform().setLocalEulerAngles({0.0f, 0.0f, -pitchDeg});
    return go.transform();
}

Material shiny(glm::vec4 c, float smooth = 0.7f) {
    Material m = Material::lit(c);
    m.smoothness = smooth;
    return m;
}

glm::vec4 darker(glm::vec4 c, float f) {
    return {glm::vec3(c) * f, c.a};
}

const glm::vec4 kRubber{0.07f, 0.07f, 0.075f, 1.0f};
const glm::vec4 kEngine{0.22f, 0.22f, 0.24f, 1.0f};
const glm::vec4 kChrome{0.86f, 0.87f, 0.9f, 1.0f};
const glm::vec4 kPlate{0.96f, 0.96f, 0.94f, 1.0f};
const glm::vec4 kLamp{1.0f, 0.95f, 0.75f, 1.0f};

// Two rails of a tube frame from a to b, one each side of the bike.
void rails(kit::MeshKit& k, glm::vec2 a, glm::vec2 b, float halfWidth, float radius) {
    for (float z : {-halfWidth, halfWidth})
        k.limb({a, z}, {b, z}, radius, radius, 8);
}

// A number plate: a white board with the bike's number as a few bold strokes.
void plate(kit::MeshKit& board, kit::MeshKit& marks, glm::vec3 at, glm::vec2 size, float tiltDeg,
           int number) {
    board.add(PrimitiveType::Box, at, {size.x, size.y, 0.02f}, {0, 0, tiltDeg});
    const glm::vec3 front = at + glm::vec3(0, 0, kSide * 0.012f);
    const float w = size.x * 0.3f, h = size.y * 0.6f, t = size.y * 0.1f;
    const float tilt = glm::radians(tiltDeg);
    auto stroke = [&](glm::vec2 c, glm::vec2 s) {
        const glm::vec2 r{c.x * std::cos(tilt) - c.y * std::sin(tilt),
                          c.x * std::sin(tilt) + c.y * std::cos(tilt)};
        marks.add(PrimitiveType::Box, front + glm::vec3(r, 0), {s, 0.012f}, {0, 0, tiltDeg});
    };
    switch (number) {
    case 1:
        stroke({0, 0}, {t, h});
        stroke({-t, h * 0.35f}, {t * 1.6f, t});
        break;
    case 2:
        stroke({0, h * 0.45f}, {w, t});
        stroke({w * 0.45f, h * 0.22f}, {t, h * 0.45f});
        stroke({0, 0}, {w, t});
        stroke({-w * 0.45f, -h * 0.22f}, {t, h * 0.45f});
        stroke({0, -h * 0.45f}, {w, t});
        break;
    default:
        stroke({0, h * 0.45f}, {w, t});
        stroke({0, 0}, {w * 0.8f, t});
        stroke({0, -h * 0.45f}, {w, t});
        stroke({w * 0.45f, 0}, {t, h});
        break;
    }
}

} // namespace

void frameLooks(Transform& frame, glm::vec2 frameCenter, const BikeLook& b) {
    Transform& s = bikeSpace(frame, frameCenter, 0.0f);
    kit::MeshKit paint, metal, engine, seat, plates, marks, lamp, chrome;
    const glm::vec2 head{0.36f, 0.80f}, pivot{-0.23f, 0.50f};
    switch (b.style) {
    case BikeLook::Style::Sport:
        // A low racer: a full fairing with a screen, a long tank, a thin tail up high.
        rails(metal, head, pivot + glm::vec2(0.05f, 0.05f), 0.09f, 0.035f);
        engine.add(PrimitiveType::Box, {-0.02f, 0.44f, 0}, {0.36f, 0.26f, 0.26f}, {0, 0, 8});
        paint.add(PrimitiveType::Sphere, {0.32f, 0.66f, 0}, {0.42f, 0.42f, 0.34f},
                  {0, 0, -30});                                                               // fairing nose
        paint.add(PrimitiveType::Box, {0.14f, 0.52f, 0}, {0.36f, 0.26f, 0.30f}, {0, 0, -20}); // belly pan
        paint.add(PrimitiveType::Sphere, {0.04f, 0.86f, 0}, {0.46f, 0.2f, 0.3f}, {0, 0, -8}); // tank
        paint.add(PrimitiveType::Box, {-0.62f, 0.86f, 0}, {0.36f, 0.1f, 0.2f}, {0, 0, 14});   // tail
        seat.add(PrimitiveType::Capsule, {-0.36f, 0.82f, 0}, {0.08f, 0.16f, 0.22f}, {0, 0, 86});
        lamp.add(PrimitiveType::Sphere, {0.52f, 0.7f, 0}, {0.08f, 0.07f, 0.2f});
        chrome.add(PrimitiveType::Box, {0.44f, 0.92f, 0}, {0.04f, 0.18f, 0.26f}, {0, 0, 40}); // screen
        metal.limb({-0.1f, 0.34f, kSide * 0.12f}, {-0.55f, 0.62f, kSide * 0.16f}, 0.045f, 0.06f);
        plate(plates, marks, {-0.5f, 0.78f, kSide * 0.12f}, {0.18f, 0.12f}, 14, b.number);
        break;
    case BikeLook::Style::Dirt:
        // Tall and thin: a slim tank, a long flat seat, a high tail and a high pipe.
        rails(metal, head, {-0.02f, 0.36f}, 0.05f, 0.03f);
        rails(metal, head, {-0.3f, 0.78f}, 0.07f, 0.025f);
        engine.add(PrimitiveType::Box, {-0.04f, 0.42f, 0}, {0.28f, 0.24f, 0.2f});
        engine.add(PrimitiveType::Cylinder, {0.02f, 0.6f, 0}, {0.14f, 0.1f, 0.14f}, {0, 0, -20});
        paint.add(PrimitiveType::Sphere, {0.1f, 0.84f, 0}, {0.34f, 0.18f, 0.26f}, {0, 0, -14}); // tank
        paint.add(PrimitiveType::Box, {0.0f, 0.72f, 0}, {0.22f, 0.18f, 0.3f}, {0, 0, -30});     // shrouds
        paint.add(PrimitiveType::Box, {-0.78f, 0.9f, 0}, {0.44f, 0.035f, 0.18f}, {0, 0, 14});   // rear fender
        seat.add(PrimitiveType::Box, {-0.34f, 0.86f, 0}, {0.62f, 0.07f, 0.2f}, {0, 0, 3});
        metal.limb({-0.02f, 0.58f, kSide * 0.1f}, {-0.72f, 0.84f, kSide * 0.13f}, 0.04f, 0.05f);
        plate(plates, marks, {-0.5f, 0.74f, kSide * 0.11f}, {0.24f, 0.16f}, 10, b.number);
        break;
    case BikeLook::Style::Heavy:
        // A low cruiser: a big round tank, twin cylinders, a wide seat with a back rest, a big
        // lamp and two long chrome pipes.
        rails(metal, head, {-0.02f, 0.3f}, 0.1f, 0.04f);
        rails(metal, {-0.02f, 0.3f}, {-0.62f, 0.42f}, 0.12f, 0.035f);
        engine.add(PrimitiveType::Box, {-0.08f, 0.36f, 0}, {0.42f, 0.2f, 0.3f});
        engine.add(PrimitiveType::Cylinder, {-0.17f, 0.56f, 0}, {0.16f, 0.16f, 0.16f}, {0, 0, 22});
        engine.add(PrimitiveType::Cylinder, {0.06f, 0.56f, 0}, {0.16f, 0.16f, 0.16f}, {0, 0, -22});
        paint.add(PrimitiveType::Sphere, {0.06f, 0.84f, 0}, {0.5f, 0.28f, 0.36f}, {0, 0, -4}); // tank
        paint.add(PrimitiveType::Sphere, {-0.78f, 0.62f, 0}, {0.5f, 0.12f, 0.3f}, {0, 0, 10}); // rear fender
        seat.add(PrimitiveType::Box, {-0.38f, 0.78f, 0}, {0.42f, 0.1f, 0.34f});
        seat.add(PrimitiveType::Box, {-0.64f, 0.92f, 0}, {0.06f, 0.26f, 0.26f}, {0, 0, -12}); // back rest
        lamp.add(PrimitiveType::Sphere, {0.5f, 0.86f, 0}, glm::vec3(0.2f));
        chrome.add(PrimitiveType::Cylinder, {0.48f, 0.86f, 0}, {0.22f, 0.04f, 0.22f},
                   {0, 0, 90}); // lamp ring
        for (float dz : {0.0f, 0.07f})
            chrome.limb({0.05f, 0.3f, kSide * (0.16f + dz)}, {-0.8f, 0.34f + dz, kSide * (0.18f + dz)}, 0.04f,
                        0.045f);
        break;
    }
    // Foot pegs and the rear shock, on every bike.
    metal.limb({-0.36f, 0.4f, -0.2f}, {-0.36f, 0.4f, 0.2f}, 0.02f, 0.02f, 6);
    chrome.limb({-0.28f, 0.74f, 0.0f}, {-0.42f, 0.5f, 0.0f}, 0.03f, 0.03f, 8);
    paint.place(s, "Paint", shiny(b.paint, 0.85f));
    metal.place(s, "Frame", shiny(b.metal, 0.6f));
    engine.place(s, "Engine", kit::patterned(kEngine, Pattern::Stripes, darker(kEngine, 0.6f), 18.0f));
    seat.place(s, "Seat", shiny(b.seat, 0.2f));
    plates.place(s, "Plates", Material::lit(kPlate));
    marks.place(s, "Number", Material::lit(darker(b.paint, 0.5f)), false);
    Material bulb = Material::lit(kLamp);
    bulb.emission = {0.8f, 0.75f, 0.5f};
    lamp.place(s, "Lamp", bulb);
    chrome.place(s, "Chrome", shiny(kChrome, 0.95f));
}

void forkLooks(Transform& fork, glm::vec2 head, glm::vec2 axle, const BikeLook& b) {
    const glm::vec2 d = axle - head;
    Transform& s = bikeSpace(fork, (head + axle) * 0.5f, glm::degrees(std::atan2(d.y, d.x)));
    kit::MeshKit chrome, sliders, paint, bars;
    const bool heavy = b.style == BikeLook::Style::Heavy;
    const float half = heavy ? 0.13f : 0.1f;
    const glm::vec2 mid = head + d * 0.5f;
    for (float z : {-half, half}) {
        chrome.limb({head, z}, {mid, z}, 0.025f, 0.025f, 8);
        sliders.limb({mid - d * 0.05f, z}, {axle, z}, 0.035f, 0.035f, 8);
    }
    sliders.add(PrimitiveType::Box, {head + glm::vec2(0.0f, -0.02f), 0}, {0.08f, 0.05f, half * 2.4f});
    // Handlebar: clip-ons on the racer, a wide bar on the others.
    const glm::vec2 grip{0.2f, 1.0f};
    const float width = b.style == BikeLook::Style::Sport ? 0.22f : heavy ? 0.4f : 0.34f;
    bars.limb({grip, -width}, {grip, width}, 0.018f, 0.018f, 6);
    bars.limb({head, 0}, {grip, 0}, 0.022f, 0.022f, 6);
    for (float z : {-width, width})
        sliders.limb({grip, z * 0.78f}, {grip, z}, 0.028f, 0.028f, 6); // grips
    // The front fender: high on the dirt bike, hugging the tyre on the others.
    if (b.style == BikeLook::Style::Dirt)
        paint.add(PrimitiveType::Box, {head + d * 0.38f + glm::vec2(0.14f, 0.0f), 0}, {0.42f, 0.03f, 0.16f},
                  {0, 0, -6});
    else
        paint.add(PrimitiveType::Sphere, {axle + glm::vec2(0.02f, 0.34f), 0},
                  {0.56f, 0.12f, heavy ? 0.26f : 0.18f});
    // The dirt bike's front plate stands across the bars.
    if (b.style == BikeLook::Style::Dirt)
        paint.add(PrimitiveType::Box, {head + glm::vec2(0.08f, 0.06f), 0}, {0.03f, 0.2f, 0.22f}, {0, 0, -15});
    chrome.place(s, "Stanchions", shiny(kChrome, 0.95f));
    sliders.place(s, "Sliders", shiny(darker(b.metal, 0.6f), 0.5f));
    paint.place(s, "Fender", shiny(b.paint, 0.85f));
    bars.place(s, "Bars", shiny(kRubber, 0.4f));
}

void swingArmLooks(Transform& arm, glm::vec2 pivot, glm::vec2 axle, const BikeLook& b) {
    const glm::vec2 d = axle - pivot;
    Transform& s = bikeSpace(arm, (pivot + axle) * 0.5f, glm::degrees(std::atan2(d.y, d.x)));
    kit::MeshKit metal, chain;
    const float half = b.style == BikeLook::Style::Heavy ? 0.12f : 0.09f;
    for (float z : {-half, half})
        metal.limb({pivot, z}, {axle, z}, 0.035f, 0.028f, 8);
    // The chain run from the sprocket to the rear wheel, on the far side.
    chain.limb({pivot + glm::vec2(0.05f, 0.02f), half + 0.02f}, {axle, half + 0.02f}, 0.02f, 0.05f, 8);
    metal.place(s, "Look", shiny(b.metal, 0.6f));
    chain.place(s, "Chain", shiny(kEngine, 0.3f));
}

void wheelLooks(Transform& w, float radius, bool front, const BikeLook& b) {
    // The wheel spins about its z axis; everything here is laid around it.
    const float width = b.style == BikeLook::Style::Heavy  ? 0.15f
                        : b.style == BikeLook::Style::Dirt ? 0.09f
                                                           : 0.11f;
    kit::MeshKit tyre, rim, spokes;
    tyre.add(PrimitiveType::Cylinder, glm::vec3(0), {radius * 1.86f, width * 0.5f, radius * 1.86f},
             {90, 0, 0});
    // Tread blocks around the tyre: knobbly off-road, fine on the road.
    const int blocks = b.style == BikeLook::Style::Dirt ? 18 : 28;
    const float depth = b.style == BikeLook::Style::Dirt ? 0.05f : 0.03f;
    for (int i = 0; i < blocks; ++i) {
        const float a = glm::two_pi<float>() * float(i) / float(blocks);
        const glm::vec2 at = glm::vec2(std::cos(a), std::sin(a)) * (radius - depth * 0.5f);
        tyre.add(PrimitiveType::Box, {at, 0}, {depth, radius * 0.12f, width * 1.05f},
                 {0, 0, glm::degrees(a)});
    }
    const float rimR = radius * 0.72f;
    const int rimSteps = 24;
    for (int i = 0; i < rimSteps; ++i) {
        const float a0 = glm::two_pi<float>() * float(i) / float(rimSteps);
        const float a1 = glm::two_pi<float>() * float(i + 1) / float(rimSteps);
        const glm::vec2 p0 = glm::vec2(std::cos(a0), std::sin(a0)),
                        p1 = glm::vec2(std::cos(a1), std::sin(a1));
        // The rim's two faces, each wound to face outwards.
        for (float z : {-width * 0.52f, width * 0.52f}) {
            const glm::vec3 a{p0 * rimR, z}, bb{p1 * rimR, z}, c{p1 * (rimR - 0.035f), z},
                d{p0 * (rimR - 0.035f), z};
            if (z > 0)
                rim.quad(a, bb, c, d);
            else
                rim.quad(bb, a, d, c);
        }
    }
    rim.add(PrimitiveType::Cylinder, glm::vec3(0), {0.09f, width * 0.6f, 0.09f}, {90, 0, 0}); // hub
    if (front)
        rim.add(PrimitiveType::Cylinder, {0, 0, -width * 0.6f}, {0.3f, 0.008f, 0.3f}, {90, 0, 0}); // disc
    // Spokes: many thin wires on the dirt bike, fewer and bolder on the others.
    const int count = b.style == BikeLook::Style::Dirt ? 16 : b.style == BikeLook::Style::Heavy ? 10 : 6;
    const float thick = b.style == BikeLook::Style::Sport ? 0.035f : 0.012f;
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * float(i) / float(count);
        const glm::vec2 dir{std::cos(a), std::sin(a)};
        const float z = (i % 2 ? 1.0f : -1.0f) * width * 0.2f;
        spokes.limb({dir * 0.04f, z}, {dir * (rimR - 0.02f), z * 0.5f}, thick, thick * 0.8f, 5);
    }
    tyre.place(w, "Tyre", shiny(kRubber, 0.15f));
    rim.place(w, "Rim", shiny(b.style == BikeLook::Style::Heavy ? kChrome : b.metal, 0.9f));
    spokes.place(w, "Spokes", shiny(b.style == BikeLook::Style::Sport ? b.paint : kChrome, 0.8f));
}

} // namespace prefab
