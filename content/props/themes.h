#pragma once
// The three looks of the levels: the default set (earth and wooden ramps among hills), the
// sky set (stone platforms high above a sea of clouds) and the city set (asphalt streets
// before a skyline). A theme picks the surface colours, the scenery behind the course, the
// sky and the music.
#include "content/levels/level_file.h"
#include "content/props/prop_kinds.h"
#include "engine/render/material.h"

#include <string>

namespace themes {

track::Style style(const levels::LevelData& level);
void scenery(props::BuildContext& ctx, const levels::LevelData& level);
engine::SkyTheme sky(const levels::LevelData& level);
const char* music(const std::string& theme); // sound bank name

} // namespace themes
