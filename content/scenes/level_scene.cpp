// The level scene. Its background step reads and checks every level file; building it
// creates the level roots (inactive), the camera and light, the wallet, the level manager
// with its roster and level arrays, and the level screen (content/scenes/level_screen.cpp).
#include "content/scenes/level_scene.h"
#include "content/levels/level_file.h"
#include "content/prefabs/bikes.h"
#include "content/props/themes.h"
#include "content/scenes/level_ads.h"
#include "content/scenes/level_screen.h"
#include "content/scenes/save_notice_strip.h"
#include "content/scenes/scene_table.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/bike/smooth_follow.h"
#include "game/level/coin_collect.h"
#include "game/level/game_audio_manager.h"
#include "game/level/game_manager2.h"
#include "game/level/player_check_points.h"
#include "game/level/player_colliders.h"
#include "game/level/rotate_sky.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "game/ui/save_notice.h"
#include "game/ui/ui_animator_game.h"
#include "platform/pref_store.h"

#include <array>
#include <filesystem>

using namespace engine;

namespace {

struct PreparedLevels {
    std::array<std::vector<levels::LevelData>, kModeFolders> modes;
    std::vector<std::string> errors;
};

ScenePrepared prepare(const ProgressFn& progress) {
    auto out = std::make_shared<PreparedLevels>();
    for (int m = 0; m < kModeFolders; ++m) {
        out->modes[std::size_t(m)] =
            levels::loadMode(levels::levelsFolder() + "/" + std::to_string(m), out->errors);
        progress(0.4f * float(m + 1) / float(kModeFolders)); // the sounds take the rest
    }
    // The effects; of the three long music loops only the chosen level's is wanted, which
    // build() reads (the choice lives in the save, which only the main thread touches).
    AudioClips::prepare({"coin", "bone_crack", "crash", "crowd_ooh", "fireworks", "victory", "failure",
                         "engine", "checkpoint", "button_click"});
    progress(1.0f);
    return out;
}

// The level that "Mode" and "Level" name, also when its file failed its check.
const levels::LevelData* selectedLevel(const PreparedLevels& p) {
    int m = platform::PrefStore::getInt(SaveKeys::Mode);
    m = m == 0 ? 0 : m == 1 ? 1 : 2;
    const int l = platform::PrefStore::getInt(SaveKeys::Level);
    const auto& list = p.modes[std::size_t(m)];
    return l >= 1 && l <= int(list.size()) && list[std::size_t(l - 1)].error.empty()
               ? &list[std::size_t(l - 1)]
               : nullptr;
}

void build(Scene&, const ScenePrepared& data) {
    auto prepared = std::static_pointer_cast<PreparedLevels>(data);
    if (!prepared) prepared = std::static_pointer_cast<PreparedLevels>(prepare([](float) {}));
    for (const auto& e : prepared->errors)
        Log::error(e);

    const levels::LevelData* selected = selectedLevel(*prepared);
    const levels::LevelData* chosen = selected && selected->error.empty() ? selected : nullptr;
    run::level.levelFileHash = chosen ? chosen->fileHash : 0;
    RenderSettings::skybox =
        std::make_shared<Material>(Material::sky(chosen ? themes::sky(*chosen) : SkyTheme::Day));
    createObject("Sky").addComponent<RotateSky>();
    RenderSettings::fog = true;
    RenderSettings::fogStart = 45.0f;
    RenderSettings::fogEnd = 260.0f;

    GameObject& sun = createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>();

    GameObject& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0.0f, 2.4f, -9.0f});
    cam.addComponent<Camera>().fieldOfView = 50.0f;
    cam.addComponent<AudioListener>();
    auto& follow = cam.addComponent<SmoothFollow>();
    follow.distance = 9.0f;
    follow.height = 2.0f;
    follow.heightDamping = 2.0f;

    // The wallet of the run (the first one made survives scene changes; later ones go).
    createObject("CurrencyManager").addComponent<CurrencyManager>();

    // The level's music and effect sounds, in the theme of the chosen level.
    GameObject& audioObj = createObject("Game_AudioManager");
    auto& music = audioObj.addComponent<AudioSource>();
    music.playOnAwake = false;
    auto& fx = createObject("FX", &audioObj.transform()).addComponent<AudioSource>();
    fx.playOnAwake = false;
    auto& levelAudio = audioObj.addComponent<Game_AudioManager>();
    levelAudio.soundsAudio = &music;
    levelAudio.fxAudio = &fx;
    levelAudio.gameMusic = AudioClips::get(themes::music(chosen ? chosen->theme : "default"));
    levelAudio.buttonClick = AudioClips::get("button_click");
    levelAudio.victorySound = AudioClips::get("victory");
    levelAudio.failSound = AudioClips::get("failure");

    GameObject& managerObj = createObject("GameManager");
    auto& gm = managerObj.addComponent<GameManager2>();
    for (int i = 0; i < prefab::kBikeCount; ++i) {
        GameObject& bike = prefab::bikeTemplate(i);
        // Coins are collected by the bike's frame.
        // Coins are collected by the bike's frame, which also walks the checkpoint gates.
        if (Transform* body = bike.transform().find("body")) {
            if (!body->gameObject().getComponent<CoinCollect>())
                body->gameObject().addComponent<CoinCollect>();
            if (!body->gameObject().getComponent<PlayerCheckPoints>())
                body->gameObject().addComponent<PlayerCheckPoints>();
        }
        // The rear wheel is the last part over the finish line, after the rider's body
        // trigger has seen it, and the part that bumps over barriers.
        if (Transform* wheel = bike.transform().find("rearWheel"))
            if (!wheel->gameObject().getComponent<Player_Colliders>())
                wheel->gameObject().addComponent<Player_Colliders>();
        gm.Bikes.emplace_back(&bike);
    }
    const char* prefixes[kModeFolders] = {"Default", "Sky", "City"};
    std::vector<Ref<GameObject>>* arrays[kModeFolders] = {&gm.default_Levels, &gm.sky_Levels,
                                                          &gm.city_Levels};
    for (int m = 0; m < kModeFolders; ++m) {
        const auto& list = prepared->modes[std::size_t(m)];
        for (std::size_t i = 0; i < list.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%sLevel%02zu", prefixes[m], i + 1);
            // Only the chosen level is built; every other number keeps its place with no root
            // (as does a file that failed its check, which alone then cannot start).
            if (&list[i] == chosen)
                arrays[m]->emplace_back(&levels::buildLevel(list[i], name));
            else
                arrays[m]->emplace_back();
        }
    }
    gm.coinAudio = &managerObj.addComponent<AudioSource>();
    gm.coinAudio->clip = AudioClips::get("coin");
    gm.coinAudio->playOnAwake = false;
    gm.bonesCrackSound = AudioClips::get("bone_crack");
    gm.hitSound = AudioClips::get("crash");
    gm.oohCrowdSound = AudioClips::get("crowd_ooh");

    auto& animator = createObject("UIAnimatorGame").addComponent<UIAnimatorGame>();
    levelscreen::build(gm, animator);
    SaveNotice& notice = noticestrip::build();
    if (selected && !chosen)
        notice.showMessage(
            "This level cannot be played: " + std::filesystem::path(selected->file).filename().string() +
            " has an error (see the log). The other levels play.");
    levelads::build(*find("Canvas")->transform().root(), cam.transform());
}

} // namespace

scenetable::Steps scenetable::level() {
    return {prepare, build};
}
