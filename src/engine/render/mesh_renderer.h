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
    // A coarser twin of the same shape, when set: the shadow map draws it (its texels are
    // centimetres wide), and so does a camera that sees the two differ by under half a pixel.
    std::shared_ptr<const Mesh> coarseMesh;
    float coarseError = 0.0f; // the farthest the twin's surface lies from the mesh's, in its units
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;
};

// An object with a primitive mesh and a lit material of the given colour (a bike part, a
// ramp, a coin). Content builds compound models from several of these.
GameObject& createPrimitive(PrimitiveType type, const std::string& name, glm::vec4 colour,
                            Transform* parent = nullptr);

} // namespace engine
