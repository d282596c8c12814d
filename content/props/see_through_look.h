#pragma once
// The look of a see-through prop: a slab of cells in front of the lane that fade only where
// they stand between the camera and the bike, down to a floor that keeps them readable, and
// a frame that never fades, so the prop's outline stays.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

#include <glm/glm.hpp>

#include <vector>

class FadeBetweenCameraAndBike : public engine::Cloneable<FadeBetweenCameraAndBike> {
public:
    static constexpr float kMinAlpha = 0.28f;   // the most a cell fades
    static constexpr float kClearRadius = 0.9f; // fully faded this near the sight line
    static constexpr float kFadeRadius = 2.4f;  // opaque from this far

    struct Cell {
        engine::Ref<engine::MeshRenderer> renderer;
        glm::vec2 centre;    // world x, y on the slab's plane
        glm::vec4 colour;    // opaque colour
        float shown = -1.0f; // the alpha its material has now (-1: not set yet)
    };
    std::vector<Cell> cells;
    float planeZ = 0.0f; // the slab's face towards the camera

    // Alpha of a cell at `cell` when the sight line crosses the slab at `through`.
    static float alphaAt(glm::vec2 cell, glm::vec2 through);

    void onLateUpdate() override;
};

namespace props {

// Builds the slab (cells and frame) under `parent`: `size` wide and high, its bottom centre
// at `base`, `depth` thick, facing the camera at base.z - depth / 2.
FadeBetweenCameraAndBike& seeThroughSlab(engine::Transform& parent, glm::vec3 base, glm::vec2 size,
                                         float depth, glm::vec4 colour, glm::vec4 frameColour);

} // namespace props
