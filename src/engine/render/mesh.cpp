/*
 * Builds the primitive shapes as indexed triangles, with outward normals and a winding that agrees
 * with them. Flat shapes go through addQuad and addTriangle, round ones through revolve and disc
 * or by splitting an icosahedron; these helpers append, so a shape can be put together from
 * several calls. primitive() and coarsePrimitive() build their meshes once and share them, the
 * coarse ones paired with how far their flat faces sink below the true surface.
 */
#include "engine/render/mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The four corners must lie in one plane, as a single normal from the edges at `a` serves them
// all. Every quad gets its own vertices, which keeps the edges between faces hard.
void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // a b c d counter-clockwise seen from outside.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// Takes the corners counter-clockwise seen from outside, like addQuad, and likewise shares no
// vertices with its neighbours.
void addTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u})
        m.indices.push_back(base + i);
}

// A surface of revolution around y from a profile of (radius, y, normal) rings.
struct Ring {
    float radius, y;
    // Turned about y with the ring: x becomes the horizontal part and y stays vertical.
    glm::vec2 normal; // (outward, up)
};

// Joins each ring to the next with a band of quads. Rings must run from bottom to top, or the
// faces turn inward, and there must be at least two, since v divides by their count less one.
void revolve(Mesh& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // One column more than there are segments: the last repeats the first position with u = 1
        // instead of 0, so a texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            const Ring& ring = rings[r];
            glm::vec3 n{cx * ring.normal.x, ring.normal.y, sz * ring.normal.x};
            // A zero normal is left alone, as normalizing it would give NaN.
            if (glm::length(n) > 0.0f) n = glm::normalize(n);
            m.vertices.push_back({{cx * ring.radius, ring.y, sz * ring.radius},
                                  n,
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 12 segments the stride is 13, so ring 1, column 2 gives a = base + 15 and, one
            // ring up, c = base + 28.
            const std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Outward winding: angle grows from +x towards +z.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

// A fan around a centre vertex. It has its own rim vertices because its normal points along y,
// while a side wall at the same place needs horizontal ones.
void disc(Mesh& m, float y, float radius, int segments, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // Going from a to b turns from +x towards +z, which is clockwise seen from above, so the
        // upper face takes them in reverse.
        if (up)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

} // namespace

// Starts from a real vertex, so a mesh lying away from the origin does not get bounds stretched to
// it. A mesh without vertices gives zero.
glm::vec3 Mesh::boundsMin() const {
    glm::vec3 lo(0.0f);
    if (!vertices.empty()) lo = vertices[0].position;
    for (const auto& v : vertices)
        lo = glm::min(lo, v.position);
    return lo;
}

glm::vec3 Mesh::boundsMax() const {
    glm::vec3 hi(0.0f);
    if (!vertices.empty()) hi = vertices[0].position;
    for (const auto& v : vertices)
        hi = glm::max(hi, v.position);
    return hi;
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
    // Indexed by the enum's value, so the order here has to follow PrimitiveType. All seven are
    // built on the first call, whichever is asked for.
    static const std::array<std::shared_ptr<const Mesh>, 7> cache{box(),     ramp(),  cylinder(), sphere(),
                                                                  capsule(), plane(), quad()};
    return cache[static_cast<std::size_t>(type)];
}

// The largest gap between a round surface and its flat facets, found at the middle of a facet:
// half a segment's angle one way and half of ringDegrees the other. Radius 0.5 with 12 segments
// and no ring angle gives 0.5 * (1 - cos 15°), about 0.017.
float Mesh::facetError(float radius, int segments, float ringDegrees) {
    const float half = glm::pi<float>() / static_cast<float>(std::max(segments, 3));
    return radius * (1.0f - std::cos(half) * std::cos(glm::radians(ringDegrees) * 0.5f));
}

const Mesh::Coarse& Mesh::coarsePrimitive(PrimitiveType type) {
    // The capsule's 4 rings per cap span 90 degrees, hence 22.5 each. The icosphere has no regular
    // segments for facetError(), so its gap is measured from the mesh.
    static const Coarse none{}, cyl{cylinder(12), facetError(0.5f, 12)},
        sph{icosphere(1), insetFrom(*icosphere(1), 0.5f)},
        cap{capsule(12, 4), facetError(0.5f, 12, 90.0f / 4.0f)};
    switch (type) {
    case PrimitiveType::Cylinder:
        return cyl;
    case PrimitiveType::Sphere:
        return sph;
    case PrimitiveType::Capsule:
        return cap;
    default:
        return none;
    }
}

std::shared_ptr<Mesh> Mesh::box() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    addQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});     // +z
    addQuad(*m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}); // -z
    addQuad(*m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});     // +x
    addQuad(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}); // -x
    addQuad(*m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});     // +y
    addQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}); // -y
    return m;
}

// Low at -z and rising to full height at +z; the slope's normal points up and towards -z.
std::shared_ptr<Mesh> Mesh::ramp() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    addQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}); // floor
    addQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});     // tall back face (+z)
    addQuad(*m, {-h, h, h}, {h, h, h}, {h, -h, -h}, {-h, -h, -h});   // the slope
    addTriangle(*m, {h, -h, h}, {h, -h, -h}, {h, h, h});             // +x side
    addTriangle(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h});          // -x side
    return m;
}

// Radius 0.5 and height 2, from y = -1 to 1. Two rings are enough for the straight side, and the
// discs close the ends.
std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    revolve(*m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
    disc(*m, 1.0f, 0.5f, segments, true);
    disc(*m, -1.0f, 0.5f, segments, false);
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<Ring> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees, bottom to top as revolve() needs. With 4 rings, r = 1 gives
        // -45 degrees: radius and depth both about 0.354.
        const float phi = glm::pi<float>() * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    revolve(*m, profile, segments);
    return m;
}

// Each level splits every triangle into four and pushes the new points out to the sphere: 20
// faces, then 80, then 320.
std::shared_ptr<Mesh> Mesh::icosphere(int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> p{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& v : p)
        v = glm::normalize(v);
    std::vector<glm::uvec3> faces{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                  {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                  {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                  {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        // Maps an edge to its midpoint's index, with the smaller end first so that both triangles
        // on the edge find the same vertex. Indices in `p` stay valid between levels because
        // points are only appended.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middle;
        const auto mid = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            const auto [it, added] = middle.try_emplace(key, static_cast<std::uint32_t>(p.size()));
            if (added) p.push_back(glm::normalize(p[a] + p[b]));
            return it->second;
        };
        std::vector<glm::uvec3> split;
        for (const glm::uvec3& f : faces) {
            const std::uint32_t ab = mid(f.x, f.y), bc = mid(f.y, f.z), ca = mid(f.z, f.x);
            split.insert(split.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(split);
    }
    auto m = std::make_shared<Mesh>();
    for (const glm::vec3& n : p)
        m->vertices.push_back(
            {n * 0.5f, n, {std::atan2(n.z, n.x) / glm::two_pi<float>() + 0.5f, n.y * 0.5f + 0.5f}});
    for (const glm::uvec3& f : faces) {
        // Wound like the other primitives: (b - a) x (c - a) points out of the surface.
        const bool outward =
            glm::dot(glm::cross(p[f.y] - p[f.x], p[f.z] - p[f.x]), p[f.x] + p[f.y] + p[f.z]) > 0.0f;
        m->indices.insert(m->indices.end(), {f.x, outward ? f.y : f.z, outward ? f.z : f.y});
    }
    return m;
}

// Measures how far the faces of a mesh around the origin sink inside a sphere of this radius, from
// the face plane closest to the origin. Starting at `radius` keeps the result from going negative,
// and a mesh without triangles gives 0.
float Mesh::insetFrom(const Mesh& mesh, float radius) {
    float nearest = radius;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position,
                        b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Its normal has almost no length, so normalizing it would give a meaningless plane or
        // NaN.
        if (glm::dot(n, n) < 1e-12f) continue; // a sliver at a pole
        nearest = std::min(nearest, std::fabs(glm::dot(glm::normalize(n), a)));
    }
    return radius - nearest;
}

// Two half spheres of radius 0.5 centred at y = -0.5 and 0.5, so the whole is 2 high. The lower
// cap ends and the upper begins with a full-width ring, and the band revolve() puts between those
// two is the straight side.
std::shared_ptr<Mesh> Mesh::capsule(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<Ring> profile;
    const float r = 0.5f;
    for (int i = 0; i <= rings; ++i) { // lower cap
        const float phi = glm::half_pi<float>() * (static_cast<float>(i) / static_cast<float>(rings) - 1.0f);
        profile.push_back({r * std::cos(phi), -0.5f + r * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    for (int i = 0; i <= rings; ++i) { // upper cap
        const float phi = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({r * std::cos(phi), 0.5f + r * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    revolve(*m, profile, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    addQuad(*m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
    // One uv unit per world unit, so a texture repeats instead of stretching: size 10 has corners
    // at ±5 and uv from 0 to 10.
    for (auto& v : m->vertices)
        v.uv *= size;
    return m;
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = std::make_shared<Mesh>();
    // Faces -z, with u growing towards -x.
    addQuad(*m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0});
    return m;
}

} // namespace engine
