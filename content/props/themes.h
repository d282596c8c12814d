#pragma once
// The three looks of the levels: the default set (earth and wooden ramps among hills), the
// sky set (stone platforms high above a sea of clouds) and the city set (asphalt streets
// before a skyline). A theme picks the surface colours, the scenery behind the course, the
// sky and the music.
#include "content/levels/level_file.h"
#include "content/props/prop_kinds.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

#include <string>

namespace themes {

track::Style style(const levels::LevelData& level);
void scenery(props::BuildContext& ctx, const levels::LevelData& level);
// The scenery and props of a theme ("default", "sky", "city") along x0..x1 under `parent`;
// the same seed always lays them out the same way.
void dressing(engine::Transform& parent, const std::string& theme, float x0, float x1, unsigned seed);
unsigned seedOf(const std::string& text);
engine::SkyTheme sky(const levels::LevelData& level);
const char* music(const std::string& theme); // sound bank name

} // namespace themes

// Dresses its level with the theme's scenery the first time the level is shown: the level
// scene holds every level of a ride's mode, and only the one ridden needs its scenery.
class SceneryOnShow : public engine::Cloneable<SceneryOnShow> {
public:
    std::string theme;
    float x0 = 0.0f, x1 = 0.0f;
    unsigned seed = 0;
    bool dressed = false;
    void onEnable() override;
};
