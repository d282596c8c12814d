// A fine kit carries a coarse twin for the shadow map and for distant cameras: fewer
// triangles, never outside the shape it stands for (or the shape would shade itself), and
// only where it saves something.
#include "content/prefabs/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class MeshKitTwin : public test::EngineFixture {};

// How far the twin's vertices reach beyond the fine mesh's own, along every axis.
float farthestOutside(const Mesh& twin, const Mesh& fine) {
    const glm::vec3 lo = fine.boundsMin(), hi = fine.boundsMax();
    float out = 0.0f;
    for (const Vertex& v : twin.vertices) {
        const glm::vec3 below = lo - v.position, above = v.position - hi;
        out = std::max({out, below.x, below.y, below.z, above.x, above.y, above.z});
    }
    return out;
}

TEST_F(MeshKitTwin, RoundPiecesGetACoarserTwinAndFlatOnesNone) {
    struct Case {
        const char* what;
        std::function<void(kit::MeshKit&)> build;
        bool twin;
    };
    const Case cases[] = {
        {"spheres and a cylinder",
         [](kit::MeshKit& k) {
             k.add(PrimitiveType::Sphere, {0, 1, 0}, {0.3f, 0.3f, 0.3f});
             k.add(PrimitiveType::Cylinder, {1, 0, 0}, {0.1f, 0.4f, 0.1f}, {0, 0, 90});
         },
         true},
        {"a capsule",
         [](kit::MeshKit& k) {
             k.add(PrimitiveType::Capsule, {0, 0, 0}, {0.2f, 0.3f, 0.2f});
         },
         true},
        {"limbs",
         [](kit::MeshKit& k) {
             k.limb({0, 0, 0}, {0, 0.5f, 0.1f}, 0.06f, 0.04f);
         },
         true},
        {"boxes and quads only",
         [](kit::MeshKit& k) {
             k.add(PrimitiveType::Box, {0, 0, 0}, {1, 0.2f, 0.5f});
             k.quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        kit::MeshKit k;
        c.build(k);
        GameObject* go = k.place(createObject("Parent").transform(), "Part", Material::lit({1, 1, 1, 1}));
        ASSERT_NE(go, nullptr) << c.what;
        const auto& r = *go->getComponent<MeshRenderer>();
        ASSERT_EQ(r.coarseMesh != nullptr, c.twin) << c.what;
        if (!c.twin) continue;
        EXPECT_LT(r.coarseMesh->indices.size() * 2, r.mesh->indices.size()) << c.what;
        EXPECT_LT(farthestOutside(*r.coarseMesh, *r.mesh), 1e-5f) << c.what;
        // The error a camera judges the twin by: more than nothing, less than the shape.
        EXPECT_GT(r.coarseError, 0.0f) << c.what;
        EXPECT_LT(r.coarseError, 0.1f * glm::length(r.mesh->boundsMax() - r.mesh->boundsMin())) << c.what;
    }
}

TEST_F(MeshKitTwin, ACoarseKitIsItsOwnTwin) {
    kit::MeshKit coarse{true};
    coarse.add(PrimitiveType::Sphere, {0, 0, 0}, {1, 1, 1});
    GameObject* go = coarse.place(createObject("Parent").transform(), "Far", Material::lit({1, 1, 1, 1}));
    EXPECT_EQ(go->getComponent<MeshRenderer>()->coarseMesh, nullptr);
}

} // namespace
