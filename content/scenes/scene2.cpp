// "scene2": the free-ride track. Flat run-up, a 3 m kicker onto a landing slope, a
// table-top with a gap, rollers, a second 3 m kicker and the finish, with two checkpoints.
// The bike comes from the template chosen under "Bike".
#include "content/prefabs/bikes.h"
#include "content/prefabs/track_builder.h"
#include "content/props/themes.h"
#include "content/scenes/classic_ui.h"
#include "content/scenes/free_ride.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/bike/bike_cameras.h"
#include "game/bike/motorcycle_controller.h"
#include "platform/pref_store.h"

using namespace engine;

namespace {

void buildTrack(Transform& root) {
    const track::Style s;
    track::Looks looks;
    std::vector<GameObject*> bikes;
    for (int i = 0; i < prefab::kBikeCount; ++i)
        bikes.push_back(&prefab::bikeTemplate(i));

    track::flat(root, -30.0f, 62.0f, 0.0f, 2.0f, looks);
    track::slope(root, {38.0f, 0.0f}, {43.2f, 3.0f}, 0.0f, looks); // 3 m kicker, 30 degrees
    track::slope(root, {48.5f, 2.7f}, {62.0f, 0.0f}, 0.0f, looks); // landing slope
    track::flat(root, 62.0f, 112.0f, 0.0f, 2.0f, looks);
    track::checkpoint(root, 72.0f, 0.0f, bikes);

    // Table-top with a gap.
    track::slope(root, {100.0f, 0.0f}, {104.1f, 1.5f}, 0.0f, looks);
    track::flat(root, 104.1f, 112.0f, 1.5f, 1.5f, looks);
    track::slope(root, {112.0f, 1.5f}, {113.5f, 2.05f}, 1.5f, looks); // lip
    track::flat(root, 111.9f, 119.0f, -3.0f, 1.0f, looks);            // pit floor
    track::flat(root, 119.0f, 128.0f, 1.5f, 4.5f, looks);
    track::slope(root, {128.0f, 1.5f}, {134.0f, 0.0f}, 0.0f, looks);
    track::flat(root, 128.0f, 260.0f, 0.0f, 2.0f, looks);
    track::checkpoint(root, 140.0f, 0.0f, bikes);

    // Rollers, then a 3 m kicker onto flat ground: enough air for a backflip.
    track::slope(root, {150.0f, 0.0f}, {153.0f, 0.8f}, 0.0f, looks);
    track::flat(root, 153.0f, 155.0f, 0.8f, 0.8f, looks);
    track::slope(root, {155.0f, 0.8f}, {158.0f, 0.0f}, 0.0f, looks);
    track::slope(root, {165.0f, 0.0f}, {170.2f, 3.0f}, 0.0f, looks);

    track::dress(root, s, looks);
    themes::dressing(root, "default", -70.0f, 245.0f, themes::seedOf("scene2"));
    track::finish(root, 205.0f, 0.0f);
}

void buildScene(Scene&, const ScenePrepared&) {
    RenderSettings::fog = true;
    RenderSettings::fogStart = 40.0f;
    RenderSettings::fogEnd = 220.0f;

    GameObject& sun = createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>();

    GameObject& level = createObject("Track");
    buildTrack(level.transform());

    GameObject& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0.0f, 2.4f, -9.0f});
    cam.addComponent<Camera>().fieldOfView = 50.0f;
    cam.addComponent<AudioListener>();
    auto& follow = cam.addComponent<SmoothFollow>();
    follow.distance = 9.0f;
    follow.height = 2.0f;
    follow.heightDamping = 2.0f;
    cam.addComponent<FreeRideCamera>();

    const int bike = platform::PrefStore::getInt("Bike");
    instantiate(prefab::bikeTemplate(bike), {0.0f, 0.02f, 0.0f}, glm::quat(1, 0, 0, 0));
    classicui::rideExit("LevelSelection");
}

SceneRegistration g_scene2{{kFreeRideSceneIndex, "scene2", nullptr, buildScene}};

} // namespace
