// The garage the menu stands in: a floor, walls with a door to the track outside, tool
// racks and tyre stacks, a turntable stand with a ring of lights, and a camera rig whose
// animation state machine carries the four camera moves.
#include "content/scenes/menu_scene.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/menu/garage.h"
#include "game/menu/initializer.h"
#include "game/menu/player_scroller.h"
#include "game/scenes/animation_controller.h"
#include "game/scenes/camera_rotate.h"

using namespace engine;

namespace menuscene {
namespace {

GameObject& part(PrimitiveType type, const std::string& name, glm::vec4 colour, glm::vec3 pos,
                 glm::vec3 scale, Transform* parent = nullptr, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject& go = createPrimitive(type, name, colour, parent);
    go.transform().setLocalPosition(pos);
    go.transform().setLocalScale(scale);
    go.transform().setLocalEulerAngles(euler);
    return go;
}

// Keeps the camera aimed at a point that the camera moves carry along with it.
class AimAt : public Cloneable<AimAt> {
public:
    Ref<Transform> target;
    void onLateUpdate() override {
        if (target) transform().lookAt(target->position());
    }
};

// Freezes every copy the garage puts on the stand, the frame it appears.
class StandHold : public Cloneable<StandHold> {
public:
    Ref<GameObject> held;
    void onLateUpdate() override {
        if (!PlayerScroller::Instance) return;
        GameObject* shown = PlayerScroller::Instance->_instance.get();
        if (!shown || shown == held.get()) return;
        holdOnStand(*shown);
        held = shown;
    }
};

// Camera poses, in the rig's space (the rig sits on the stand and turns around it).
struct Pose {
    glm::vec3 camera, aim;
};
const Pose kMain{{-2.6f, 2.0f, -6.2f}, {-1.3f, 0.9f, 0.0f}};
const Pose kGarage{{0.0f, 1.7f, -5.2f}, {0.0f, 0.8f, 0.0f}};
const Pose kLevels{{0.0f, 4.2f, -8.5f}, {0.0f, 3.8f, 6.0f}};

std::shared_ptr<AnimationClip> move(const std::string& name, const Pose& from, const Pose& to) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->position("Main Camera",
                   {{0.0f, from.camera}, {0.35f, glm::mix(from.camera, to.camera, 0.5f)}, {1.0f, to.camera}});
    clip->position("Aim", {{0.0f, from.aim}, {1.0f, to.aim}});
    return clip;
}

std::shared_ptr<AnimatorController> cameraMoves() {
    auto c = std::make_shared<AnimatorController>();
    auto still = std::make_shared<AnimationClip>();
    still->name = "Main";
    still->position("Main Camera", {{0.0f, kMain.camera}});
    still->position("Aim", {{0.0f, kMain.aim}});
    c->states.push_back({"Main", still, 1.0f});
    c->states.push_back({"MainToGarage", move("MainToGarage", kMain, kGarage), 1.0f});
    c->states.push_back({"GarageToMain", move("GarageToMain", kGarage, kMain), 1.0f});
    c->states.push_back({"GarageToLevels", move("GarageToLevels", kGarage, kLevels), 1.0f});
    c->states.push_back({"LevelsToGarage", move("LevelsToGarage", kLevels, kGarage), 1.0f});
    for (const char* p : {"main", "grg", "level", "lvlgrg"})
        c->parameters.push_back({p, AnimatorParamType::Bool, 0.0f});
    c->defaultState = "Main";
    return c;
}

void room() {
    const glm::vec4 floor{0.20f, 0.21f, 0.24f, 1}, wall{0.30f, 0.32f, 0.37f, 1}, trim{0.96f, 0.52f, 0.14f, 1};
    part(PrimitiveType::Box, "Floor", floor, {0, -0.05f, 0}, {30, 0.1f, 30});
    part(PrimitiveType::Box, "BackWall", wall, {0, 4, 9}, {30, 8, 0.3f});
    part(PrimitiveType::Box, "LeftWall", wall, {-10, 4, 0}, {0.3f, 8, 30});
    part(PrimitiveType::Box, "RightWall", wall, {10, 4, 0}, {0.3f, 8, 30});
    part(PrimitiveType::Box, "FrontWall", wall, {0, 4, -12}, {30, 8, 0.3f});
    part(PrimitiveType::Box, "Stripe", trim, {0, 1.2f, 8.8f}, {30, 0.25f, 0.1f});
    // The door to the track, with the sky and a ramp beyond it: the level view looks out here.
    part(PrimitiveType::Box, "DoorFrame", {0.12f, 0.12f, 0.14f, 1}, {0, 4.6f, 8.8f}, {8.4f, 5.4f, 0.2f});
    part(PrimitiveType::Box, "DoorView", {0.48f, 0.70f, 0.95f, 1}, {0, 4.6f, 8.7f}, {7.8f, 4.8f, 0.1f});
    part(PrimitiveType::Box, "DoorRamp", {0.82f, 0.40f, 0.12f, 1}, {1.5f, 3.0f, 8.6f}, {3.0f, 0.2f, 0.1f},
         nullptr, {0, 0, 18});
    part(PrimitiveType::Box, "DoorHill", {0.34f, 0.58f, 0.30f, 1}, {-1.5f, 2.6f, 8.6f}, {4.5f, 1.2f, 0.1f});
    // Tool racks and tyre stacks along the walls.
    for (int i = 0; i < 3; ++i) {
        const float z = -4.0f + 4.0f * float(i);
        part(PrimitiveType::Box, "Rack" + std::to_string(i), {0.16f, 0.17f, 0.2f, 1}, {-9.4f, 1.6f, z},
             {0.8f, 3.2f, 2.6f});
        part(PrimitiveType::Box, "Toolbox" + std::to_string(i), {0.85f, 0.16f, 0.14f, 1}, {-9.0f, 0.5f, z},
             {1.0f, 1.0f, 1.6f});
        for (int k = 0; k < 3; ++k)
            part(PrimitiveType::Cylinder, "Tyre" + std::to_string(i) + std::to_string(k),
                 {0.07f, 0.07f, 0.08f, 1}, {8.6f, 0.2f + 0.42f * float(k), z}, {1.3f, 0.2f, 1.3f});
    }
    // Ceiling lamps.
    for (int i = 0; i < 3; ++i)
        part(PrimitiveType::Box, "Lamp" + std::to_string(i), {1.0f, 0.97f, 0.86f, 1},
             {-4.0f + 4.0f * float(i), 7.8f, 0}, {2.4f, 0.1f, 0.5f});
}

} // namespace

void holdOnStand(GameObject& bike) {
    for (Rigidbody* rb : bike.getComponentsInChildren<Rigidbody>(true)) {
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
    }
    for (AudioSource* a : bike.getComponentsInChildren<AudioSource>(true))
        a->mute = true;
}

Backdrop buildBackdrop() {
    RenderSettings::skybox = std::make_shared<Material>(Material::sky(SkyTheme::Day));
    RenderSettings::ambientLight = {0.46f, 0.47f, 0.52f};
    RenderSettings::fog = false;

    GameObject& sun = createObject("Sun");
    sun.transform().setEulerAngles({55, -30, 0});
    sun.addComponent<Light>().intensity = 1.05f;

    room();

    Backdrop out;
    GameObject& stand = createObject("BikeStand");
    out.stand = &stand;
    part(PrimitiveType::Cylinder, "Turntable", {0.13f, 0.14f, 0.17f, 1}, {0, 0.06f, 0}, {4.2f, 0.06f, 4.2f},
         &stand.transform());
    part(PrimitiveType::Cylinder, "TurntableRim", {0.96f, 0.52f, 0.14f, 1}, {0, 0.03f, 0},
         {4.5f, 0.03f, 4.5f}, &stand.transform());
    GameObject& spot = createObject("BikeSpot", &stand.transform());
    spot.transform().setLocalPosition({0, 0.12f + 0.35f, 0});
    spot.transform().setLocalEulerAngles({0, 90, 0}); // side on to the main view
    stand.addComponent<StandHold>();

    // The stand's decorations live under one root that every load of the menu makes afresh
    // from its template: a light drone that orbits the stand.
    // The template points at this load's stand, so an older one goes.
    for (GameObject* old : Engine::current().templates().roots())
        if (old->name == "MainParentTemplate") destroy(*old);
    GameObject& decorations = Engine::current().createTemplate("MainParentTemplate");
    GameObject& drone = part(PrimitiveType::Sphere, "Drone", {1.0f, 0.85f, 0.3f, 1}, {3.2f, 2.6f, 0},
                             {0.25f, 0.25f, 0.25f}, &decorations.transform());
    drone.addComponent<Camera_Rotate>().Target = &stand;
    createObject("Initializer").addComponent<Initializer>().mainParent = &decorations;

    GameObject& rig = createObject("CameraRig");
    out.pivot = &rig;
    GameObject& cam = createObject("Main Camera", &rig.transform());
    cam.tag = "MainCamera";
    cam.transform().setLocalPosition(kMain.camera);
    cam.addComponent<Camera>().fieldOfView = 48.0f;
    cam.addComponent<AudioListener>();
    GameObject& aim = createObject("Aim", &rig.transform());
    aim.transform().setLocalPosition(kMain.aim);
    cam.addComponent<AimAt>().target = &aim.transform();
    auto& garage = rig.addComponent<Garage>();
    garage.playerCar = &stand.transform();
    auto& animator = rig.addComponent<Animator>();
    animator.controller = cameraMoves();
    auto& moves = rig.addComponent<AnimationController>();
    moves.garageAnimator = &animator;
    out.moves = &moves;
    return out;
}

} // namespace menuscene
