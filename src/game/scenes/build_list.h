#pragma once
// The game's build list: every scene's index and name, in one place. The content's scene
// table (content/scenes/scene_table.cpp) registers each scene under these; game and content
// code load and compare scenes through them, never through bare numbers or strings.

namespace scenes {

enum Index : int {
    kFirstScene = 0,      // consent, then the first loading screen
    kMainMenu = 1,        // the 3D garage and the menu canvas
    kLevel = 2,           // the level roots of all three modes
    kLevelSelection = 3,  // the classic selection screen of the first set
    kLevelSelection2 = 4, // the classic selection screen of the second set
    kFreeRide = 5,        // "scene2", the first set's ride
    kScene3 = 6,          // the second set's ride
    kClassicMenu = 7,     // the classic main menu
    kGame = 8,            // the classic practice ride
    kRenderDemo = 90,     // the renderer's show case (development)
    kUiDemo = 91,         // the UI kit's show case (development)
};

struct Entry {
    Index index;
    const char* name;
};

inline constexpr Entry kBuildList[] = {
    {kFirstScene, "FirstScene"},
    {kMainMenu, "MainMenu"},
    {kLevel, "Level"},
    {kLevelSelection, "LevelSelection"},
    {kLevelSelection2, "LevelSelection2"},
    {kFreeRide, "scene2"},
    {kScene3, "scene3"},
    {kClassicMenu, "ClassicMenu"},
    {kGame, "Game"},
    {kRenderDemo, "RenderDemo"},
    {kUiDemo, "UiDemo"},
};

// The name a scene is registered under.
constexpr const char* nameOf(Index index) {
    for (const Entry& e : kBuildList)
        if (e.index == index) return e.name;
    return "";
}

} // namespace scenes
