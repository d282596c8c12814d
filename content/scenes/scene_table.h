#pragma once
// What each scene file gives the build list: how to prepare its scene off the main thread
// (may be empty) and how to build it. content/scenes/scene_table.cpp joins these with the
// indices and names of game/scenes/build_list.h.
#include "engine/core/scene.h"

#include <functional>

namespace scenetable {

struct Steps {
    std::function<engine::ScenePrepared(const engine::ProgressFn&)> prepare;
    std::function<void(engine::Scene&, const engine::ScenePrepared&)> build;
};

Steps firstScene();
Steps mainMenu();
Steps level();
Steps levelSelection();
Steps levelSelection2();
Steps freeRide();
Steps scene3();
Steps classicMenu();
Steps game();
Steps renderDemo();
Steps uiDemo();

} // namespace scenetable
