/*
 * Builds a slab from separate box cells and, each frame, fades those near the line of sight from
 * the camera to the bike. seeThroughSlab records every cell's renderer, world centre and opaque
 * colour in the component, along with the z of the slab's front face. onLateUpdate finds where the
 * sight line crosses that plane, asks alphaAt for each cell's alpha and rewrites only the
 * materials whose alpha changed. Plane and centres are world values computed once, so the slab
 * must not be moved or rotated after it is built.
 */
#include "content/props/see_through_look.h"

#include "content/prefabs/mesh_kit.h"
#include "engine/render/camera.h"
#include "game/bike/motorcycle_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace engine;

// Smoothstep between the two radii, clamped outside them. At a distance of 1.65, t is 0.5 and the
// alpha is 0.28 + 0.72 * 0.5 = 0.64.
float FadeBetweenCameraAndBike::alphaAt(glm::vec2 cell, glm::vec2 through) {
    const float d = glm::length(cell - through);
    const float t = std::clamp((d - kClearRadius) / (kFadeRadius - kClearRadius), 0.0f, 1.0f);
    return kMinAlpha + (1.0f - kMinAlpha) * t * t * (3.0f - 2.0f * t);
}

void FadeBetweenCameraAndBike::onLateUpdate() {
    // Where the line from the camera to the bike passes through the slab; nowhere (every cell
    // opaque) while the bike is not behind it.
    std::optional<glm::vec2> through;
    Camera* cam = Camera::main();
    auto bike = Motorcycle_Controller::Instance;
    if (cam && bike && bike->body) {
        const glm::vec3 c = cam->transform().position(), b = bike->body->transform().position();
        // The product is negative only when camera and bike are strictly on opposite sides. That
        // also makes b.z - c.z non-zero for the division below. With c.z -10, planeZ -2 and b.z 0,
        // the crossing is 0.8 of the way to the bike.
        if ((c.z - planeZ) * (b.z - planeZ) < 0.0f) {
            const glm::vec3 p = c + (b - c) * ((planeZ - c.z) / (b.z - c.z));
            through = glm::vec2(p);
        }
    }
    for (Cell& cell : cells) {
        if (!cell.renderer) continue;
        const float a = through ? alphaAt(cell.centre, *through) : 1.0f;
        // Most frames most cells keep their alpha: their materials are left alone then.
        if (a == cell.shown) continue;
        cell.shown = a;
        Material& m = cell.renderer->material;
        const bool clear = a < 0.999f;
        m.color = {glm::vec3(cell.colour), clear ? a : 1.0f};
        // Blend factors, depth writes, keyword and queue must switch together. A clear cell that
        // still wrote depth could hide what is drawn behind it later.
        m.setInt("_SrcBlend", 1);
        m.setInt("_DstBlend", clear ? 10 : 0);
        m.setInt("_ZWrite", clear ? 0 : 1);
        if (clear)
            m.enableKeyword("_ALPHAPREMULTIPLY_ON");
        else
            m.disableKeyword("_ALPHAPREMULTIPLY_ON");
        m.renderQueue = clear ? RenderQueue::Transparent : -1;
    }
}

namespace props {

FadeBetweenCameraAndBike& seeThroughSlab(Transform& parent, glm::vec3 base, glm::vec2 size, float depth,
                                         glm::vec4 colour, glm::vec4 frameColour) {
    GameObject& slab = createObject("Slab", &parent);
    slab.transform().setPosition(base);
    auto& fade = slab.addComponent<FadeBetweenCameraAndBike>();
    fade.planeZ = base.z - depth * 0.5f;
    const float cell = 1.25f;
    // At least one cell each way, so the step never divides by zero. A 10 by 3 slab gets 8 columns
    // and 2 rows, with cells stretched to 1.25 by 1.5 to fill it exactly.
    const int cols = std::max(1, int(std::round(size.x / cell))),
              rows = std::max(1, int(std::round(size.y / cell)));
    const glm::vec2 step{size.x / float(cols), size.y / float(rows)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const glm::vec2 local{-size.x * 0.5f + step.x * (float(c) + 0.5f), step.y * (float(r) + 0.5f)};
            // Neighbouring cells differ a little in shade, like panels or stones.
            const float shade = 0.93f + 0.07f * float((c * 3 + r * 5) % 4) / 3.0f;
            const glm::vec4 tone{glm::vec3(colour) * shade, 1.0f};
            // One kit per cell gives each its own object and material, which separate fading
            // needs.
            kit::MeshKit k;
            k.add(PrimitiveType::Box, {local, 0.0f}, {step.x, step.y, depth});
            GameObject* go = k.place(slab.transform(), "Cell", Material::lit(tone), false);
            fade.cells.push_back({go->getComponent<MeshRenderer>(), glm::vec2(base) + local, tone});
        }
    // The frame: the slab's edges and two legs, drawn in front of the cells.
    kit::MeshKit frame;
    // The bars are 0.12 thick and centred 0.05 before the cells' face, so they sink 0.01 into it
    // and leave no gap.
    const float t = 0.18f, zf = -depth * 0.5f - 0.05f;
    frame.add(PrimitiveType::Box, {0, t * 0.5f, zf}, {size.x + t, t, 0.12f});
    frame.add(PrimitiveType::Box, {0, size.y - t * 0.5f, zf}, {size.x + t, t, 0.12f});
    for (float s : {-1.0f, 1.0f})
        frame.add(PrimitiveType::Box, {s * size.x * 0.5f, size.y * 0.5f, zf}, {t, size.y, 0.12f});
    frame.place(slab.transform(), "Frame", Material::lit(frameColour), false);
    return fade;
}

} // namespace props
