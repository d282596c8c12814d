/*
 * Gives a light its direction from its object's forward axis, and builds ready-to-draw primitive
 * objects.
 */
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

glm::vec3 Light::direction() const {
    return transform().forward();
}

GameObject& createPrimitive(PrimitiveType type, const std::string& name, glm::vec4 colour,
                            Transform* parent) {
    GameObject& go = createObject(name, parent);
    auto& r = go.addComponent<MeshRenderer>(Mesh::primitive(type), Material::lit(colour));
    // The coarse mesh and its error come from one record, so the figure describes that very mesh.
    const Mesh::Coarse& coarse = Mesh::coarsePrimitive(type);
    r.coarseMesh = coarse.mesh;
    r.coarseError = coarse.error;
    return go;
}

} // namespace engine
