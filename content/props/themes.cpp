/*
 * Maps a level's theme and sky names to colours, sky and music, with unknown names falling through
 * to the default look. Scenery is not built here at once: scenery() only stores the theme, range
 * and seed in a SceneryOnShow on the level's root, and its onEnable later passes them to
 * dressing().
 */
#include "content/props/themes.h"

#include <cmath>

using namespace engine;

namespace themes {
namespace {

glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// The loader's colour defaults: a level that keeps them takes its theme's colours.
const glm::vec3 kLoaderGround{0.32f, 0.55f, 0.25f};
const glm::vec3 kLoaderRamp{0.80f, 0.52f, 0.25f};

} // namespace

track::Style style(const levels::LevelData& level) {
    track::Style s;
    if (level.theme == "sky") {
        s.surface = track::Surface::Stone;
        s.ground = rgb(0.70f, 0.73f, 0.80f);
        s.groundPattern = rgb(0.60f, 0.63f, 0.72f);
        s.ramp = rgb(0.36f, 0.55f, 0.86f);
        s.rampPattern = rgb(0.30f, 0.46f, 0.75f);
    } else if (level.theme == "city") {
        s.surface = track::Surface::Asphalt;
        s.ground = rgb(0.25f, 0.26f, 0.29f);
        s.groundPattern = rgb(0.21f, 0.22f, 0.25f);
        s.ramp = rgb(0.84f, 0.62f, 0.16f);
        s.rampPattern = rgb(0.20f, 0.20f, 0.22f);
    } else {
        s.ground = rgb(0.45f, 0.33f, 0.21f);
        s.groundPattern = rgb(0.40f, 0.29f, 0.18f);
        s.ramp = rgb(0.80f, 0.56f, 0.30f);
        s.rampPattern = rgb(0.70f, 0.47f, 0.24f);
    }
    // An exact comparison, so a level that spells out the loader's default colour is treated as
    // not having set one. The pattern colour is derived too, to keep it matching the custom
    // ground.
    if (level.groundColor != kLoaderGround) {
        s.ground = {level.groundColor, 1.0f};
        s.groundPattern = {level.groundColor * 0.85f, 1.0f};
    }
    if (level.rampColor != kLoaderRamp) {
        s.ramp = {level.rampColor, 1.0f};
        s.rampPattern = {level.rampColor * 0.86f, 1.0f};
    }
    return s;
}

void scenery(props::BuildContext& ctx, const levels::LevelData& level) {
    auto& show = ctx.root.gameObject().addComponent<SceneryOnShow>();
    show.theme = level.theme;
    // The range runs 40 past both ends: start 0 and finish 200 give -40 to 240. dressing() takes
    // the 40 off again for roadside props.
    show.x0 = level.start.x - 40.0f;
    show.x1 = level.finish.x + 40.0f;
    show.seed = seedOf(level.name);
}

SkyTheme sky(const levels::LevelData& level) {
    if (level.sky == "sunset") return SkyTheme::Sunset;
    if (level.sky == "night") return SkyTheme::Night;
    if (level.sky == "city") return SkyTheme::City;
    return SkyTheme::Day;
}

const char* music(const std::string& theme) {
    if (theme == "sky") return "music_sky";
    if (theme == "city") return "music_city";
    return "music_level";
}

} // namespace themes

void SceneryOnShow::onEnable() {
    if (dressed) return;
    // Set before building, so showing the level again adds no second set.
    dressed = true;
    themes::dressing(transform(), theme, x0, x1, seed);
}
