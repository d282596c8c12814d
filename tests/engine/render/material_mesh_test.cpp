// Materials (the see-through switch's settings, queues, properties) and primitive meshes.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Material, SeeThroughAndOpaqueSettings) {
    Material m = Material::lit({1, 0, 0, 1});
    EXPECT_FALSE(m.blends());
    EXPECT_TRUE(m.depthWrite());
    EXPECT_EQ(m.effectiveQueue(), RenderQueue::Geometry);
    EXPECT_FALSE(m.isTransparent());

    // Blending, depth writes, keywords and the queue are set separately, and no one call switches
    // the rest. Code that makes a material see-through has to set them all, and undo them all
    // later.
    m.setInt("_SrcBlend", 1);
    m.setInt("_DstBlend", 10);
    m.setInt("_ZWrite", 0);
    m.enableKeyword("_ALPHAPREMULTIPLY_ON");
    // Disabling a keyword that was not enabled is allowed and leaves it off.
    m.disableKeyword("_ALPHABLEND_ON");
    m.renderQueue = 3000;
    EXPECT_TRUE(m.blends());
    EXPECT_FALSE(m.depthWrite());
    EXPECT_TRUE(m.isTransparent());
    EXPECT_TRUE(m.isKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_FALSE(m.isKeywordEnabled("_ALPHABLEND_ON"));

    // _SrcBlend is left at 1 on purpose: setting _DstBlend to 0 is enough to turn blending off.
    m.setInt("_DstBlend", 0);
    m.setInt("_ZWrite", 1);
    m.disableKeyword("_ALPHAPREMULTIPLY_ON");
    m.renderQueue = -1; // back to the shader's own queue
    EXPECT_FALSE(m.blends());
    EXPECT_EQ(m.effectiveQueue(), RenderQueue::Geometry);
    // A disabled keyword is removed from the list, not kept there as an entry that is switched
    // off.
    EXPECT_TRUE(m.keywords().empty());
}

TEST(Material, PropertiesAndSkyThemes) {
    Material sky = Material::sky(SkyTheme::Sunset);
    EXPECT_EQ(sky.effectiveQueue(), RenderQueue::Background);
    EXPECT_FLOAT_EQ(sky.getFloat("_Rotation"), 0.0f);
    sky.setFloat("_Rotation", 123.5f);
    EXPECT_FLOAT_EQ(sky.getFloat("_Rotation"), 123.5f);
    // A property that was never set reads as 0 and raises no error, so a misspelt name goes
    // unnoticed.
    EXPECT_FLOAT_EQ(sky.getFloat("_Unknown"), 0.0f);
    EXPECT_NE(Material::sky(SkyTheme::Day).getColor("_SkyTint"),
              Material::sky(SkyTheme::Night).getColor("_SkyTint"));
    // The name _Color is tied to the public color field, so writing one changes the other.
    sky.setColor("_Color", {0, 1, 0, 0.5f});
    EXPECT_EQ(sky.color, glm::vec4(0, 1, 0, 0.5f));
}

TEST(Material, EveryRendererOwnsItsInstance) {
    Engine engine;
    GameObject& a = createPrimitive(PrimitiveType::Box, "A", {1, 1, 1, 1});
    GameObject& b = instantiate(a);
    // The clone starts from the same material, but its changes must not reach the source object. A
    // material shared through a pointer would turn box A black and stop its depth writes too.
    b.getComponent<MeshRenderer>()->material.color = {0, 0, 0, 1};
    b.getComponent<MeshRenderer>()->material.setFloat("_ZWrite", 0);
    EXPECT_EQ(a.getComponent<MeshRenderer>()->material.color, glm::vec4(1, 1, 1, 1));
    EXPECT_TRUE(a.getComponent<MeshRenderer>()->material.depthWrite());
}

TEST(Mesh, PrimitivesHaveTheirSizesAndOutwardFaces) {
    // Expected bounding box of a primitive at unit scale. Cylinder and capsule are 2 high, and the
    // plane is 10 wide and flat at y = 0.
    struct Case {
        PrimitiveType type;
        glm::vec3 lo, hi;
    };
    const Case cases[] = {{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveType::Ramp, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                          {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                          {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}}};
    // Each primitive and, for the round ones, its coarse twin, which keeps the same size.
    std::vector<std::pair<std::shared_ptr<const Mesh>, const Case*>> meshes;
    for (const auto& c : cases) {
        // Pointing into cases is fine here because the array has a fixed size and outlives the
        // vector.
        meshes.emplace_back(Mesh::primitive(c.type), &c);
        const Mesh::Coarse& coarse = Mesh::coarsePrimitive(c.type);
        // Shapes without a coarse version have a null mesh and are tested in their full form only.
        if (!coarse.mesh) continue;
        meshes.emplace_back(coarse.mesh, &c);
        // A coarse twin must save at least half of the triangles, and the error it reports must be
        // above zero.
        EXPECT_LE(coarse.mesh->indices.size() * 2, Mesh::primitive(c.type)->indices.size());
        EXPECT_GT(coarse.error, 0.0f);
        EXPECT_LT(coarse.error, 0.05f); // a tenth of the radius
    }
    for (const auto& [m, cp] : meshes) {
        const auto& c = *cp;
        const int id = static_cast<int>(c.type);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin()[k], c.lo[k], 1e-3f) << id;
            EXPECT_NEAR(m->boundsMax()[k], c.hi[k], 1e-3f) << id;
        }
        // Fatal because the loop below reads indices in threes and would run past the end on a
        // leftover one.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        glm::vec3 centre(0.0f); // inside every convex primitive
        for (const auto& v : m->vertices)
            centre += v.position / static_cast<float>(m->vertices.size());
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const glm::vec3 a = m->vertices[m->indices[i]].position,
                            b = m->vertices[m->indices[i + 1]].position,
                            d = m->vertices[m->indices[i + 2]].position;
            // The cross product follows the right-hand rule, so its direction gives the winding
            // and its length is twice the triangle's area. For example, edges (0,0,1) and (1,0,0)
            // give (0,1,0), a face that looks up.
            const glm::vec3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-6f) continue; // a sliver of no area at a pole
            const glm::vec3 mid = (a + b + d) / 3.0f;
            // A plane has no inside: its centre lies in its own surface, which would make the dot
            // product below zero. It is checked for facing up instead.
            if (c.type == PrimitiveType::Plane)
                EXPECT_GT(n.y, 0.0f);
            else
                EXPECT_GT(glm::dot(n, mid - centre), 0.0f)
                    << "inward triangle " << i / 3 << " of primitive " << id;
            // Stored normals agree with the winding.
            EXPECT_GT(glm::dot(n, m->vertices[m->indices[i]].normal), 0.0f) << id;
        }
    }
}

TEST(Camera, MainIsTheTaggedOneAndProjectsPoints) {
    Engine engine;
    // Created first and left untagged, so picking the first camera found would give the wrong
    // answer.
    createObject("Other").addComponent<Camera>();
    GameObject& go = createObject("Main Camera");
    go.tag = "MainCamera";
    auto& cam = go.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    go.transform().setPosition({0, 0, -10});
    // The camera looks along +z from z = -10, so the origin lands in the middle of the view at
    // 0.5, 0.5. The z result is the distance in front of the camera, here 10.
    const glm::vec3 centre = cam.worldToViewportPoint({0, 0, 0}, 16.0f / 9.0f);
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const glm::vec3 right = cam.worldToViewportPoint({1, 1, 0}, 16.0f / 9.0f);
    EXPECT_GT(right.x, 0.5f); // +x is to the right, +y up
    EXPECT_GT(right.y, 0.5f);
    // The main camera is asked for every frame from a kept list: a retag, a disabled camera
    // and a destroyed one must still be seen at once.
    go.tag = "Untagged";
    // The other camera is still enabled, yet there is no falling back to it: without a usable
    // tagged camera the result is null, and callers have to handle that.
    EXPECT_EQ(Camera::main(), nullptr);
    go.tag = "MainCamera";
    cam.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam.setEnabled(true);
    EXPECT_EQ(Camera::main(), &cam);
    // Deactivating the object hides its camera just as disabling the component does, even though
    // the component itself stays enabled.
    go.setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    go.setActive(true);
    destroy(go);
    // No frame runs after destroy(), so the camera must drop out of the lookup immediately and not
    // at the end of the frame.
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
