// A showcase scene for the renderer: a lit ramp park with a checker ground, a see-through
// crate, props built from primitives, a turning sky and a dirt spray. `make run` opens it
// while the game's own scenes are missing.
#include "content/scenes/scene_table.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/scenes/build_list.h"

using namespace engine;

namespace {

// Turns the sky slowly, the way the level's sky does.
class DemoSkyTurner : public Cloneable<DemoSkyTurner> {
public:
    // At 1.5 degrees per second a full turn of the sky takes 240 seconds.
    float degreesPerSecond = 1.5f;
    void onUpdate() override {
        // The angle comes from the total time instead of being added up frame by frame, so it does
        // not depend on the frame rate. The skybox pointer is used without a test, so build() has
        // to set it before the first update.
        RenderSettings::skybox->setFloat("_Rotation", static_cast<float>(Time::time()) * degreesPerSecond);
    }
};

// Orbits the camera around the park's centre.
class DemoOrbit : public Cloneable<DemoOrbit> {
public:
    // At 6 degrees per second one orbit takes a minute.
    float degreesPerSecond = 6.0f;
    void onUpdate() override {
        // Each frame adds a small turn about the vertical axis through the origin, 0.1 degrees for
        // a frame of 1/60 s. The step is relative, so the radius and height of the orbit are those
        // of the start position set in build().
        transform().rotateAround({0, 0, 0}, {0, 1, 0}, degreesPerSecond * Time::deltaTime());
    }
};

// Creates a primitive and places it with local values: relative to the parent if one is given,
// otherwise in world space. The object is returned so that the caller can go on to adjust its
// material.
GameObject& part(PrimitiveType type, const char* name, glm::vec4 colour, glm::vec3 pos, glm::vec3 scale,
                 Transform* parent = nullptr, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject& go = createPrimitive(type, name, colour, parent);
    go.transform().setLocalPosition(pos);
    go.transform().setLocalScale(scale);
    go.transform().setLocalEulerAngles(euler);
    return go;
}

// A simple bike from primitives: two wheels, a frame, a tank and a seat.
void bike(glm::vec3 at, float yaw) {
    GameObject& root = createObject("DemoBike");
    // Only the root carries the world position and the yaw. The parts are placed in the bike's own
    // space, so the whole bike moves and turns as one.
    root.transform().setPosition(at);
    root.transform().setEulerAngles({0, yaw, 0});
    Transform* t = &root.transform();
    const glm::vec4 tyre{0.08f, 0.08f, 0.09f, 1}, red{0.85f, 0.12f, 0.10f, 1}, metal{0.7f, 0.72f, 0.75f, 1};
    // The 90 degree roll lays the cylinder's axis across the bike. The centre height of 0.45 is
    // half the 0.9 scale, which puts the bottom of the wheel at the root's own height; a new wheel
    // size needs a new height too.
    part(PrimitiveType::Cylinder, "WheelBack", tyre, {0, 0.45f, -0.75f}, {0.9f, 0.12f, 0.9f}, t, {0, 0, 90});
    part(PrimitiveType::Cylinder, "WheelFront", tyre, {0, 0.45f, 0.8f}, {0.9f, 0.12f, 0.9f}, t, {0, 0, 90});
    part(PrimitiveType::Box, "Frame", red, {0, 0.85f, 0}, {0.25f, 0.3f, 1.3f}, t);
    part(PrimitiveType::Capsule, "Tank", red, {0, 1.1f, 0.25f}, {0.4f, 0.25f, 0.4f}, t, {90, 0, 0});
    part(PrimitiveType::Box, "Seat", {0.1f, 0.1f, 0.1f, 1}, {0, 1.08f, -0.4f}, {0.3f, 0.1f, 0.6f}, t);
    part(PrimitiveType::Cylinder, "Fork", metal, {0, 0.85f, 0.7f}, {0.08f, 0.45f, 0.08f}, t, {-20, 0, 0});
    part(PrimitiveType::Box, "Bars", metal, {0, 1.35f, 0.6f}, {0.8f, 0.06f, 0.06f}, t);
}

void build(Scene&, const ScenePrepared&) {
    RenderSettings::skybox = std::make_shared<Material>(Material::sky(SkyTheme::Day));
    RenderSettings::ambientLight = {0.42f, 0.46f, 0.55f};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.72f, 0.84f, 0.96f};
    // The camera circles about 21 units from the centre and the props stand within 16 units of it,
    // so they stay nearer than the fog's start distance.
    RenderSettings::fogStart = 40.0f;
    RenderSettings::fogEnd = 220.0f;

    GameObject& sun = createObject("Sun");
    sun.transform().setEulerAngles({50, -35, 0});
    sun.addComponent<Light>().intensity = 1.1f;

    GameObject& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({-14, 6.5f, -16});
    cam.transform().lookAt({0, 1.5f, 0});
    cam.addComponent<Camera>();
    cam.addComponent<DemoOrbit>();
    // The sky turner works on the global render settings and not on its own object, so it needs no
    // particular place in the scene.
    cam.addComponent<DemoSkyTurner>();

    GameObject& ground = createPrimitive(PrimitiveType::Plane, "Ground", {0.46f, 0.62f, 0.34f, 1});
    ground.transform().setLocalScale({30, 1, 30});
    // Bound by reference so that the settings below reach the renderer's material; a plain auto
    // would change a copy.
    auto& g = ground.getComponent<MeshRenderer>()->material;
    g.pattern = Pattern::Checker;
    g.patternColor = {0.38f, 0.54f, 0.28f, 1};
    g.patternScale = 0.25f;
    g.smoothness = 0.05f;

    // Ramps and a landing deck.
    auto ramp = [](const char* name, glm::vec3 pos, glm::vec3 scale, float yaw, glm::vec4 c) {
        GameObject& r = part(PrimitiveType::Ramp, name, c, pos, scale, nullptr, {0, yaw, 0});
        auto& m = r.getComponent<MeshRenderer>()->material;
        m.pattern = Pattern::Stripes;
        m.patternColor = {1, 1, 1, 0.35f};
        m.patternScale = 1.0f;
    };
    // Each ramp's height above the ground is half its vertical scale, 1.0 for 2 and 0.75 for 1.5,
    // so its base rests at y 0. The yaw of 180 makes the second ramp face the other way.
    ramp("RampA", {-4, 1.0f, 0}, {3, 2, 5}, 0, {0.95f, 0.62f, 0.12f, 1});
    ramp("RampB", {4, 0.75f, 2}, {3, 1.5f, 4}, 180, {0.20f, 0.55f, 0.90f, 1});
    GameObject& deck = part(PrimitiveType::Box, "Deck", {0.55f, 0.40f, 0.28f, 1}, {0, 1.0f, 9}, {8, 2, 4});
    auto& dm = deck.getComponent<MeshRenderer>()->material;
    dm.pattern = Pattern::Noise;
    dm.patternColor = {0.35f, 0.24f, 0.15f, 1};
    dm.patternScale = 2.0f;

    // Containers, barrels and a ball.
    const glm::vec4 crates[] = {{0.80f, 0.20f, 0.18f, 1}, {0.15f, 0.45f, 0.75f, 1}, {0.92f, 0.78f, 0.20f, 1}};
    // The containers stand in a row from x -10 to 10, and the colours repeat after three. For i =
    // 4, x is 6, the colour is crates[1] and the yaw is 28 degrees. Its barrel stands at x 7.5,
    // 2.5 units nearer the centre in z.
    for (int i = 0; i < 6; ++i) {
        const float x = -10.0f + static_cast<float>(i) * 4.0f;
        part(PrimitiveType::Box, "Container", crates[i % 3], {x, 1.25f, -9}, {3, 2.5f, 2}, nullptr,
             {0, static_cast<float>(i * 7), 0});
        part(PrimitiveType::Cylinder, "Barrel", {0.25f, 0.30f, 0.32f, 1}, {x + 1.5f, 0.6f, -6.5f},
             {0.8f, 0.6f, 0.8f});
    }
    part(PrimitiveType::Sphere, "Ball", {0.95f, 0.95f, 0.95f, 1}, {7, 1.0f, -3}, {2, 2, 2});

    // A see-through obstacle in front of a solid pillar.
    part(PrimitiveType::Box, "Pillar", {0.75f, 0.75f, 0.78f, 1}, {9, 2.5f, 6}, {1.5f, 5, 1.5f});
    GameObject& glass = part(PrimitiveType::Box, "SeeThrough", {0.3f, 0.9f, 0.9f, 125.0f / 255.0f},
                             {7, 1.5f, 5}, {2.5f, 3, 0.4f});
    auto& gm = glass.getComponent<MeshRenderer>()->material;
    // The settings down to renderQueue work together to blend the box over what lies behind it.
    // With depth writes off it does not block things behind it that are drawn later, and
    // renderQueue sets its place in the draw order, which matters because the pillar must already
    // be drawn to show through.
    gm.setFloat("_SrcBlend", 1);
    gm.setFloat("_DstBlend", 10);
    gm.setFloat("_ZWrite", 0);
    gm.enableKeyword("_ALPHAPREMULTIPLY_ON");
    gm.renderQueue = 3000;

    bike({-1, 0, -3}, 30);

    // Dirt spraying up behind the bike.
    GameObject& dirt = createObject("Dirt");
    // With the bike at x -1, z -3 and a yaw of 30 degrees, its back wheel ends up near x -1.38, z
    // -3.65, so this point is just behind it. It is a world position and has to be moved by hand
    // if the bike moves.
    dirt.transform().setPosition({-1.4f, 0.3f, -4.0f});
    auto& ps = dirt.addComponent<ParticleSystem>();
    ps.rateOverTime = 60;
    ps.startColor = {0.45f, 0.32f, 0.20f, 1};
    ps.startColor2 = {0.65f, 0.50f, 0.32f, 1};
    ps.startSize = {0.15f, 0.35f};
    ps.startSpeed = {3, 6};
    ps.angle = 30;
    ps.gravityModifier = 1;
    ps.simulationSpace = SimulationSpace::World;

    // Fireworks over the deck.
    GameObject& fw = createObject("Fireworks");
    fw.transform().setPosition({0, 8, 9});
    auto& f = fw.addComponent<ParticleSystem>();
    // There is no steady stream; the particles come from the burst of 80 at time 0. They live 1.8
    // s at most, so the burst is gone before the 2.5 s duration ends.
    f.rateOverTime = 0;
    f.duration = 2.5f;
    f.bursts = {{0.0f, 80}};
    f.shape = EmitShape::Sphere;
    f.startSpeed = {5, 7};
    f.startLifetime = {1.2f, 1.8f};
    f.startSize = {0.12f, 0.22f};
    f.startColor = {1.0f, 0.35f, 0.15f, 0.7f};
    f.startColor2 = {1.0f, 0.85f, 0.25f, 0.7f};
    f.gravityModifier = 0.3f;
    f.additive = true;
}

} // namespace

namespace {

// Until the game's own first scene exists, a plain start opens the demo.
const StartupRegistration demoUntilGameScenes{
    {"render demo fallback", 100, [](Engine& e, const LaunchOptions& o) {
         // The demo loads only if the launch options name no scene, the first scene is not
         // registered and the active scene has a negative build index. The registry is looked up
         // when this step runs, not during static initialisation, where the order between source
         // files is not fixed.
         if (o.scene.empty() && !SceneRegistry::byIndex(scenes::kFirstScene) &&
             e.activeScene().buildIndex() < 0)
             e.loadScene(scenes::kRenderDemo);
         return true;
     }}};

} // namespace

// The null first step means that there is nothing to prepare off the main thread; build() does all
// the work.
scenetable::Steps scenetable::renderDemo() {
    return {nullptr, build};
}
