#pragma once
// Triangle meshes on the CPU side. The renderer uploads them on first use and notices
// edits through version(). Primitives are unit sized and centred like their colliders will
// be: box 1×1×1, sphere diameter 1, cylinder and capsule 2 high with diameter 1, plane 10×10.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

enum class PrimitiveType { Box, Ramp, Cylinder, Sphere, Capsule, Plane, Quad };

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // For meshes nothing reads back once they are drawn (merged scenery): the renderer lets
    // go of the vertex and index arrays after uploading them, as the driver keeps a copy.
    bool releaseAfterUpload = false;

    // Call after editing vertices or indices.
    void changed() { ++version_; }
    std::uint64_t version() const { return version_; }
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

    // Shared read-only primitives (built once).
    static std::shared_ptr<const Mesh> primitive(PrimitiveType type);
    // A coarser copy of a round primitive (a once-split icosphere, a cylinder or capsule with
    // half the segments), for the shadow map and for a camera that sees the difference under
    // half a pixel; null for the flat ones, which have nothing to leave out.
    struct Coarse {
        std::shared_ptr<const Mesh> mesh;
        float error = 0.0f; // the farthest its surface lies inside the round shape
    };
    static const Coarse& coarsePrimitive(PrimitiveType type);
    // How far a polygon of `segments` sides, with rings `ringDegrees` apart along a curved
    // profile (0: straight sides), lies inside a round surface of `radius` at most.
    static float facetError(float radius, int segments, float ringDegrees = 0.0f);
    static std::shared_ptr<Mesh> box();
    // A wedge rising along +z: floor 1×1, height 1 at z = +0.5, 0 at z = -0.5.
    static std::shared_ptr<Mesh> ramp();
    static std::shared_ptr<Mesh> cylinder(int segments = 24);
    static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
    // A sphere of diameter 1 from an icosahedron whose faces are split in four `subdivisions`
    // times: evenly sized faces, about as round as a ring-and-segment sphere of over twice the
    // triangles.
    static std::shared_ptr<Mesh> icosphere(int subdivisions = 1);
    // How far the flattest of a mesh's faces lies inside a sphere of `radius` about the origin.
    static float insetFrom(const Mesh& mesh, float radius);
    static std::shared_ptr<Mesh> capsule(int segments = 24, int rings = 8);
    static std::shared_ptr<Mesh> plane(float size = 10.0f);
    // A 1×1 quad in the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> quad();

private:
    std::uint64_t version_ = 1;
};

} // namespace engine
