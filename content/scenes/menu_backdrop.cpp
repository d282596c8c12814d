// The garage the menu stands in (the room itself: garage_room.cpp), a turntable stand with
// a ring of lights, and a camera rig whose animation state machine carries the four camera
// moves.
#include "content/scenes/menu_scene.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/menu/player_scroller.h"
#include "game/menu/ui_manager.h"
#include "game/progress/save_keys.h"
#include "game/scenes/camera_moves.h"
#include "platform/pref_store.h"

#include <vector>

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

// Freezes every copy the garage puts on the stand, the frame it appears, and shows a bike
// not bought yet as a dark shape: the lock over it says why.
class StandHold : public Cloneable<StandHold> {
public:
    static constexpr float kLockedShade = 0.16f;
    Ref<GameObject> held;
    bool heldLocked = false;
    struct Paint {
        Ref<MeshRenderer> renderer;
        glm::vec4 colour;
        glm::vec3 emission;
    };
    std::vector<Paint> colours; // as built

    void onLateUpdate() override {
        if (!PlayerScroller::Instance) return;
        GameObject* shown = PlayerScroller::Instance->_instance.get();
        if (!shown) return;
        if (shown != held.get()) {
            holdOnStand(*shown);
            held = shown;
            heldLocked = false;
            colours.clear();
            for (MeshRenderer* r : shown->getComponentsInChildren<MeshRenderer>(true))
                colours.push_back({r, r->material.color, r->material.emission});
        }
        const bool locked = bikeLocked(PlayerScroller::Instance->CarCounter);
        if (locked == heldLocked) return;
        heldLocked = locked;
        for (Paint& p : colours)
            if (p.renderer) {
                Material& m = p.renderer->material;
                m.color = locked ? glm::vec4(glm::vec3(p.colour) * kLockedShade, p.colour.a) : p.colour;
                m.emission = locked ? glm::vec3(0.0f) : p.emission;
            }
    }

private:
    static bool bikeLocked(int position) {
        if (position <= 0) return false;
        return platform::PrefStore::getInt(position == 1 ? SaveKeys::Car2 : SaveKeys::Car3) == 0;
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

    buildRoom();

    Backdrop out;
    GameObject& stand = createObject("BikeStand");
    out.stand = &stand;
    part(PrimitiveType::Cylinder, "Turntable", {0.13f, 0.14f, 0.17f, 1}, {0, 0.06f, 0}, {4.2f, 0.06f, 4.2f},
         &stand.transform());
    part(PrimitiveType::Cylinder, "TurntableRim", {0.96f, 0.52f, 0.14f, 1}, {0, 0.03f, 0},
         {4.5f, 0.03f, 4.5f}, &stand.transform());
    GameObject& spot = createObject("BikeSpot", &stand.transform());
    spot.transform().setLocalPosition({0, 0.12f + 0.35f, 0});
    spot.transform().setLocalEulerAngles({0, 125, 0}); // three quarters on to the main and garage views
    stand.addComponent<StandHold>();

    // The stand's decorations live under one root that every load of the menu makes afresh
    // from its template: a light drone that orbits the stand.
    // The template points at this load's stand, so an older one goes.
    for (GameObject* old : Engine::current().templates().roots())
        if (old->name == "MainParentTemplate") destroy(*old);
    GameObject& decorations = Engine::current().createTemplate("MainParentTemplate");
    // It carries no look of its own: nothing hangs in the air of the garage.
    GameObject& drone = createObject("Drone", &decorations.transform());
    drone.transform().setLocalPosition({3.2f, 2.6f, 0});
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
