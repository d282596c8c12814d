// The main menu scene (build index 1). Its background step synthesises the menu's sounds.
#include "content/scenes/menu_scene.h"
#include "content/scenes/scene_table.h"

#include "engine/audio/sound_bank.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

ScenePrepared prepare(const ProgressFn& progress) {
    AudioClips::prepare({"music_menu", "button_click"});
    progress(0.9f);
    return nullptr;
}

void build(Scene&, const ScenePrepared&) {
    const menuscene::Backdrop backdrop = menuscene::buildBackdrop();
    menuscene::buildCanvas(backdrop);
}

} // namespace

scenetable::Steps scenetable::mainMenu() {
    return {prepare, build};
}
