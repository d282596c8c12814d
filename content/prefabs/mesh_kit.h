#pragma once
// Builds one mesh out of many pieces, so a row of trees, the seams of a deck or the spokes of
// a wheel cost one draw instead of one each. Pieces are primitives placed by a matrix, or
// quads and boxes given by their corners. Everything drawn with one material goes in one kit.
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace kit {

class MeshKit {
public:
    // A coarse kit copies spheres and cylinders with fewer segments: scenery seen from afar
    // does not need the close-up detail, and every copied vertex costs memory. A fine kit
    // builds a coarse twin beside its mesh, a quarter to a half of the triangles for the same
    // outline: the shadow map draws it, and so does a camera too far away to tell them apart.
    explicit MeshKit(bool coarse = false)
        : mesh_(std::make_shared<engine::Mesh>()), twin_(coarse ? nullptr : std::make_shared<engine::Mesh>()),
          coarse_(coarse) {}

    // A copy of a unit primitive placed by `m` (translate * rotate * scale).
    void add(engine::PrimitiveType type, const glm::mat4& m);
    // The same, from a position, a scale and Euler angles in degrees.
    void add(engine::PrimitiveType type, glm::vec3 at, glm::vec3 scale, glm::vec3 eulerDeg = glm::vec3(0));
    // A quad a b c d, counter-clockwise seen from the side it faces.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // A quad with its own normals at each corner (smooth bends).
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 na, glm::vec3 nb, glm::vec3 nc,
              glm::vec3 nd);
    // A tapered round limb from a to b (radius ra at a, rb at b), with rounded ends.
    void limb(glm::vec3 a, glm::vec3 b, float ra, float rb, int segments = 10);

    bool empty() const { return mesh_->indices.empty(); }
    std::shared_ptr<const engine::Mesh> mesh() const { return mesh_; }
    // The coarse twin (null for a coarse kit, which is its own).
    std::shared_ptr<const engine::Mesh> twin() const { return twin_; }
    // An object under `parent` drawing the kit with `material`; null when the kit is empty.
    engine::GameObject* place(engine::Transform& parent, const std::string& name,
                              const engine::Material& material, bool castShadows = true);

private:
    static void addCopy(engine::Mesh& to, const engine::Mesh& from, const glm::mat4& m);
    static void addQuad(engine::Mesh& to, const glm::vec3 (&p)[4], const glm::vec3 (&n)[4]);
    static void addLimb(engine::Mesh& to, glm::vec3 a, glm::vec3 b, float ra, float rb, int segments,
                        int caps);

    std::shared_ptr<engine::Mesh> mesh_;
    std::shared_ptr<engine::Mesh> twin_;
    float twinError_ = 0.0f; // the farthest the twin's surface lies inside the mesh's
    bool coarse_ = false;
};

// Material helpers the looks share.
engine::Material patterned(glm::vec4 colour, engine::Pattern pattern, glm::vec4 patternColour, float scale);

} // namespace kit
