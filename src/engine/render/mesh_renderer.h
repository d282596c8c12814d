#pragma once
// Draws a mesh with this object's own material instance.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <string>

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> m, Material mat)
        : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<const Mesh> mesh;
    // Drawn instead of `mesh` into the shadow map when set: a coarser twin of the same shape.
    std::shared_ptr<const Mesh> shadowMesh;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;
};

// An object with a primitive mesh and a lit material of the given colour (a bike part, a
// ramp, a coin). Content builds compound models from several of these.
GameObject& createPrimitive(PrimitiveType type, const std::string& name, glm::vec4 colour,
                            Transform* parent = nullptr);

} // namespace engine
