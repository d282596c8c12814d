// The main menu scene (build index 1). Its background step synthesises the menu's sounds.
#include "content/scenes/menu_scene.h"
#include "content/scenes/scene_table.h"

#include "content/levels/level_file.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/save_notice_strip.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ui/save_notice.h"

#include <filesystem>

using namespace engine;

namespace {

// What the level files say, so the menu can tell the player before a level is picked.
struct LevelFileErrors {
    // Filled by prepare and read by build; an empty list means no message is shown.
    std::vector<std::string> errors;
};

// The loaded levels are not kept here, only the error texts that loadMode appends for each mode
// folder, so the result stays small.
ScenePrepared prepare(const ProgressFn& progress) {
    AudioClips::prepare({"music_menu", "button_click"});
    progress(0.6f);
    auto out = std::make_shared<LevelFileErrors>();
    for (int m = 0; m < kModeFolders; ++m)
        levels::loadMode(levels::levelsFolder() + "/" + std::to_string(m), out->errors);
    progress(0.9f);
    return out;
}

void build(Scene&, const ScenePrepared& data) {
    // The backdrop comes first because the canvas is wired to its objects.
    const menuscene::Backdrop backdrop = menuscene::buildBackdrop();
    menuscene::buildCanvas(backdrop);
    SaveNotice& notice = noticestrip::build();
    // The cast checks no type, so prepare must keep returning a LevelFileErrors for this to be
    // valid.
    const auto files = std::static_pointer_cast<LevelFileErrors>(data);
    if (files && !files->errors.empty()) {
        for (const auto& e : files->errors)
            Log::error(e);
        // The log gets every error in full, while the player sees one line with the count, such as
        // "3 level files have errors".
        notice.showMessage(files->errors.size() == 1
                               ? "One level file has an error; that level cannot be played "
                                 "(see the log)."
                               : std::to_string(files->errors.size()) +
                                     " level files have errors; those levels cannot be "
                                     "played (see the log).");
    }
}

} // namespace

scenetable::Steps scenetable::mainMenu() {
    // The pair must stay together, since build reads what prepare returns.
    return {prepare, build};
}
