/*
 * Gathers transformed primitives, quads and round limbs into one mesh and hangs it on a scene
 * object with a single renderer. Each piece goes into mesh_ and, in a fine kit, also into twin_
 * with fewer facets where it is round, while twinError_ keeps the largest gap any piece has
 * caused. All pieces have to be added before place, which shares the meshes with the renderer and
 * marks them for release after upload.
 */
#include "content/prefabs/mesh_kit.h"

#include "engine/render/mesh_renderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace kit {

namespace {

const Mesh& coarsePrimitive(PrimitiveType type) {
    const Mesh::Coarse& coarse = Mesh::coarsePrimitive(type);
    // A type without a coarse mesh is copied from its ordinary primitive.
    return coarse.mesh ? *coarse.mesh : *Mesh::primitive(type);
}

// A fine kit's spheres are twice-split icosahedra: 320 even faces, about as round as the
// 24x16 ring-and-segment sphere's 768.
const Mesh& finePrimitive(PrimitiveType type) {
    // Split once, on first use, and then shared by every fine kit.
    static const std::shared_ptr<const Mesh> sphere = Mesh::icosphere(2);
    return type == PrimitiveType::Sphere ? *sphere : *Mesh::primitive(type);
}

} // namespace

void MeshKit::addCopy(Mesh& to, const Mesh& from, const glm::mat4& m) {
    // The inverse transpose keeps normals square to the surface under uneven scale: stretching x
    // by 2 halves a normal's x before it is normalized. No axis of m may have zero scale, or there
    // is no inverse.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m)));
    // Indices of a piece count from its own first vertex, so they are shifted by what the mesh
    // already holds.
    const auto base = static_cast<std::uint32_t>(to.vertices.size());
    for (const Vertex& v : from.vertices) {
        glm::vec3 n = normalMat * v.normal;
        // A zero normal is left as it is, since normalizing it would divide by zero.
        if (glm::dot(n, n) > 0.0f) n = glm::normalize(n);
        to.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), n, v.uv});
    }
    for (std::uint32_t i : from.indices)
        to.indices.push_back(base + i);
    to.changed();
}

void MeshKit::add(PrimitiveType type, const glm::mat4& m) {
    addCopy(*mesh_, coarse_ ? coarsePrimitive(type) : finePrimitive(type), m);
    if (!twin_) return;
    const Mesh::Coarse& coarse = Mesh::coarsePrimitive(type);
    addCopy(*twin_, coarsePrimitive(type), m);
    // The columns' lengths are the scales along the three axes. Taking the largest never
    // understates the gap: a sphere scaled 0.27, 0.26, 0.25 counts with 0.27.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    twinError_ = std::max(twinError_, coarse.error * scale);
}

void MeshKit::add(PrimitiveType type, glm::vec3 at, glm::vec3 scale, glm::vec3 eulerDeg) {
    // The engine's transforms turn about z, then x, then y (local euler order).
    const glm::vec3 r = glm::radians(eulerDeg);
    const glm::mat4 rot = glm::eulerAngleYXZ(r.y, r.x, r.z);
    // Scale comes first, along the piece's own axes, then the turn, then the move.
    add(type, glm::translate(glm::mat4(1.0f), at) * rot * glm::scale(glm::mat4(1.0f), scale));
}

void MeshKit::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Taken from the corner at a alone: edges +x to b and +y to d give a normal of +z. The points
    // a, b and d must not lie on one line.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
    quad(a, b, c, d, n, n, n, n);
}

void MeshKit::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 na, glm::vec3 nb,
                   glm::vec3 nc, glm::vec3 nd) {
    const glm::vec3 p[4]{a, b, c, d}, n[4]{na, nb, nc, nd};
    addQuad(*mesh_, p, n);
    // The twin gets the same quad, so the error does not grow.
    if (twin_) addQuad(*twin_, p, n);
}

void MeshKit::addQuad(Mesh& to, const glm::vec3 (&p)[4], const glm::vec3 (&n)[4]) {
    const auto base = static_cast<std::uint32_t>(to.vertices.size());
    to.vertices.push_back({p[0], n[0], {0, 0}});
    to.vertices.push_back({p[1], n[1], {1, 0}});
    to.vertices.push_back({p[2], n[2], {1, 1}});
    to.vertices.push_back({p[3], n[3], {0, 1}});
    // Two triangles that share the diagonal from a to c.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        to.indices.push_back(base + i);
    to.changed();
}

void MeshKit::limb(glm::vec3 a, glm::vec3 b, float ra, float rb, int segments) {
    addLimb(*mesh_, a, b, ra, rb, segments, 4);
    if (!twin_) return;
    // Half the segments, but never under 4: 10 becomes 5, and 8 becomes 4.
    const int twinSegments = std::max(4, segments / 2), twinCaps = 2;
    addLimb(*twin_, a, b, ra, rb, twinSegments, twinCaps);
    // Measured at the thicker end, where flat facets stray farthest; two cap steps span 45 degrees
    // each.
    twinError_ = std::max(twinError_, Mesh::facetError(std::max(ra, rb), twinSegments, 90.0f / twinCaps));
}

void MeshKit::addLimb(Mesh& to, glm::vec3 a, glm::vec3 b, float ra, float rb, int segments, int caps) {
    // A surface of revolution about the bone: a half sphere at each end joined by a cone.
    const glm::vec3 axis = b - a;
    const float len = glm::length(axis);
    // A bone this short has no usable direction, so nothing is added.
    if (len < 1e-5f) return;
    const glm::vec3 y = axis / len;
    // Any vector not parallel to the bone will do. For a bone along z, such as the rider's pelvis,
    // the cross product with z would vanish, so x is used.
    const glm::vec3 helper = std::fabs(y.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    struct Ring {
        float radius, along;
        glm::vec2 normal; // (outward, along)
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= caps; ++i) {
        // From -90 degrees to 0: the first ring is a point lying ra before a, the last has the
        // full radius at a. The far cap mirrors this, so the limb is ra + rb longer than the bone.
        const float phi = glm::half_pi<float>() * (float(i) / float(caps) - 1.0f);
        rings.push_back({ra * std::cos(phi), ra * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    for (int i = 0; i <= caps; ++i) {
        const float phi = glm::half_pi<float>() * float(i) / float(caps);
        rings.push_back({rb * std::cos(phi), len + rb * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    const auto base = static_cast<std::uint32_t>(to.vertices.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= segments; ++s) {
            const float t = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 out = x * std::cos(t) + z * std::sin(t);
            const glm::vec3 n = glm::normalize(out * ring.normal.x + y * ring.normal.y);
            to.vertices.push_back(
                {a + out * ring.radius + y * ring.along, n, {float(s) / float(segments), 0}});
        }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    // The strip between the two caps' rings forms the cone. With 10 segments and 4 cap steps this
    // makes 10 rings, 110 vertices and 180 triangles; the twin has 50 triangles.
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t i = base + r * stride + s, j = i + 1, k = i + stride, l = k + 1;
            to.indices.insert(to.indices.end(), {i, k, j, j, k, l});
        }
    to.changed();
}

GameObject* MeshKit::place(Transform& parent, const std::string& name, const Material& material,
                           bool castShadows) {
    // No object is made for an empty kit, so callers may place one unconditionally but must expect
    // null.
    if (empty()) return nullptr;
    mesh_->vertices.shrink_to_fit();
    mesh_->indices.shrink_to_fit();
    mesh_->releaseAfterUpload = true; // a kit is built once and only drawn from then on
    GameObject& go = createObject(name, &parent);
    go.layer = parent.gameObject().layer;
    auto& r = go.addComponent<MeshRenderer>(mesh_, material);
    r.castShadows = castShadows;
    // The twin only where it saves something (a kit of boxes and quads is its own twin).
    if (twin_ && twin_->indices.size() < mesh_->indices.size()) {
        twin_->vertices.shrink_to_fit();
        twin_->indices.shrink_to_fit();
        twin_->releaseAfterUpload = true;
        r.coarseMesh = twin_;
        // Lets the renderer judge from what distance the twin can stand in.
        r.coarseError = twinError_;
    }
    return &go;
}

Material patterned(glm::vec4 colour, Pattern pattern, glm::vec4 patternColour, float scale) {
    Material m = Material::lit(colour);
    m.pattern = pattern;
    m.patternColor = patternColour;
    m.patternScale = scale;
    return m;
}

} // namespace kit
