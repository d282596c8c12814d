// The one scene table: each entry of the build list with the steps of its scene file.
#include "content/scenes/scene_table.h"

#include "game/scenes/build_list.h"

using namespace engine;

namespace {

// The steps are held as a function pointer, so the table itself creates no std::function objects;
// they are made when a row is registered.
struct Row {
    scenes::Index index;
    scenetable::Steps (*steps)();
};

const Row kRows[] = {
    {scenes::kFirstScene, scenetable::firstScene},
    {scenes::kMainMenu, scenetable::mainMenu},
    {scenes::kLevel, scenetable::level},
    {scenes::kLevelSelection, scenetable::levelSelection},
    {scenes::kLevelSelection2, scenetable::levelSelection2},
    {scenes::kFreeRide, scenetable::freeRide},
    {scenes::kScene3, scenetable::scene3},
    {scenes::kClassicMenu, scenetable::classicMenu},
    {scenes::kGame, scenetable::game},
    {scenes::kRenderDemo, scenetable::renderDemo},
    {scenes::kUiDemo, scenetable::uiDemo},
};

// The constant exists so that its initialiser runs the loop once during static initialisation. It
// has to stay below kRows, which it reads. Each row's steps are a fresh local value, so moving
// them out is fine.
const bool kRegistered = [] {
    for (const Row& row : kRows) {
        scenetable::Steps s = row.steps();
        SceneRegistry::add({row.index, scenes::nameOf(row.index), std::move(s.prepare), std::move(s.build)});
    }
    return true;
}();

} // namespace
