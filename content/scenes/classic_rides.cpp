// The classic screens' own rides. "scene3" is the second set's track: a longer, hillier
// course with a step-up, a double and a drop. "Game" is the quick practice run the classic
// menu loads through its dealer: two kickers and the finish. Escape (or Back) leaves either
// for the screen that led there.
#include "content/prefabs/bikes.h"
#include "content/prefabs/track_builder.h"
#include "content/props/themes.h"
#include "content/scenes/classic_scenes.h"
#include "content/scenes/classic_ui.h"
#include "content/scenes/free_ride.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/sound_bank.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/bike/bike_cameras.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <functional>

using namespace engine;

namespace {

std::vector<GameObject*> bikeTemplates() {
    std::vector<GameObject*> bikes;
    for (int i = 0; i < prefab::kBikeCount; ++i)
        bikes.push_back(&prefab::bikeTemplate(i));
    return bikes;
}

void secondSetTrack(Transform& root) {
    track::Style s;
    s.ground = {0.62f, 0.55f, 0.38f, 1.0f}; // dry hills: sand-coloured ground
    s.groundPattern = {0.56f, 0.49f, 0.33f, 1.0f};
    const auto bikes = bikeTemplates();
    track::Looks looks;

    track::flat(root, -30.0f, 40.0f, 0.0f, 2.0f, looks);
    // A long hill: up, a plateau, down.
    track::slope(root, {40.0f, 0.0f}, {52.0f, 2.0f}, 0.0f, looks);
    track::flat(root, 52.0f, 66.0f, 2.0f, 2.0f, looks);
    track::slope(root, {66.0f, 2.0f}, {78.0f, 0.0f}, 0.0f, looks);
    track::flat(root, 78.0f, 120.0f, 0.0f, 2.0f, looks);
    track::checkpoint(root, 86.0f, 0.0f, bikes);

    // Step-up: a kicker onto a raised deck, then a gentle ramp down.
    track::slope(root, {100.0f, 0.0f}, {104.5f, 2.2f}, 0.0f, looks);
    track::flat(root, 109.0f, 124.0f, 2.6f, 2.6f, looks);
    track::slope(root, {124.0f, 2.6f}, {136.0f, 0.0f}, 0.0f, looks);
    track::flat(root, 136.0f, 250.0f, 0.0f, 2.0f, looks);
    track::checkpoint(root, 146.0f, 0.0f, bikes);

    // A double: two humps close together.
    track::slope(root, {160.0f, 0.0f}, {163.0f, 1.0f}, 0.0f, looks);
    track::slope(root, {163.0f, 1.0f}, {166.0f, 0.0f}, 0.0f, looks);
    track::slope(root, {172.0f, 0.0f}, {175.0f, 1.0f}, 0.0f, looks);
    track::slope(root, {175.0f, 1.0f}, {178.0f, 0.0f}, 0.0f, looks);
    track::checkpoint(root, 190.0f, 0.0f, bikes);

    // A ledge with a drop onto the flat, then the last kicker before the finish.
    track::slope(root, {196.0f, 0.0f}, {204.0f, 2.0f}, 0.0f, looks);
    track::flat(root, 204.0f, 212.0f, 2.0f, 2.0f, looks);
    track::slope(root, {222.0f, 0.0f}, {227.0f, 2.4f}, 0.0f, looks);
    track::dress(root, s, looks);
    themes::dressing(root, "default", -70.0f, 284.0f, themes::seedOf("scene3"));
    track::finish(root, 244.0f, 0.0f);
}

void practiceTrack(Transform& root) {
    const track::Style s;
    const auto bikes = bikeTemplates();
    track::Looks looks;
    track::flat(root, -30.0f, 140.0f, 0.0f, 2.0f, looks);
    track::slope(root, {30.0f, 0.0f}, {34.0f, 1.5f}, 0.0f, looks);
    track::slope(root, {40.0f, 1.3f}, {48.0f, 0.0f}, 0.0f, looks);
    track::checkpoint(root, 60.0f, 0.0f, bikes);
    track::slope(root, {80.0f, 0.0f}, {85.2f, 3.0f}, 0.0f, looks);
    track::dress(root, s, looks);
    themes::dressing(root, "default", -70.0f, 165.0f, themes::seedOf("Game"));
    track::finish(root, 125.0f, 0.0f);
}

void rideStage(const std::function<void(Transform&)>& buildTrack, float fogEnd, const char* backScene) {
    RenderSettings::fog = true;
    RenderSettings::fogStart = 40.0f;
    RenderSettings::fogEnd = fogEnd;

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

    const int bike = platform::PrefStore::getInt(SaveKeys::Bike);
    instantiate(prefab::bikeTemplate(bike), {0.0f, 0.02f, 0.0f}, glm::quat(1, 0, 0, 0));
    classicui::rideExit(backScene);
}

// The practice run's effects are made while the dealer's bar fills, so the held-back load
// has real work to report.
ScenePrepared preparePractice(const ProgressFn& progress) {
    const std::vector<std::string> names = {"engine", "checkpoint", "crash"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        AudioClips::prepare({names[i]});
        progress(float(i + 1) / float(names.size()));
    }
    return nullptr;
}

SceneRegistration g_scene3{{kScene3Index, "scene3", nullptr, [](Scene&, const ScenePrepared&) {
                                rideStage(secondSetTrack, 260.0f, "LevelSelection2");
                            }}};
SceneRegistration g_game{{kGameSceneIndex, "Game", preparePractice, [](Scene&, const ScenePrepared&) {
                              rideStage(practiceTrack, 180.0f, "ClassicMenu");
                          }}};

} // namespace
