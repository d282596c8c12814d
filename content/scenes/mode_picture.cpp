/*
 * Draws a mode card's picture out of plain UI shapes and shows the saved progress beneath it.
 * addPicture works from back to front: frame, sky bands, scenery, land, then the course columns
 * measured from a level file, so the order of creation decides what covers what. The mode number
 * picks both the colours and the scenery, and modes other than 1 and 2 share the last choice.
 * addProgress builds the caption and bar and hands them to a ModeProgress, which reads the stored
 * value again each time it is enabled.
 */
#include "content/scenes/mode_picture.h"

#include "content/levels/level_file.h"
#include "content/levels/level_preview.h"
#include "content/scenes/level_ui.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;
using levelui::element;

void ModeProgress::onEnable() {
    const int open = platform::PrefStore::getInt(SaveKeys::LevelPassed(modeNumber));
    // The stored number runs one ahead of the levels passed: 4 means 3 passed. A stored 0 would
    // give -1, so the clamp lifts it to 0, and a number beyond the set stops at levelCount, which
    // must not be negative.
    const int passed = std::clamp(open - 1, 0, levelCount);
    if (caption) caption->setText(std::to_string(passed) + " / " + std::to_string(levelCount) + " passed");
    if (bar) {
        const float share = levelCount > 0 ? float(passed) / float(levelCount) : 0.0f;
        bar->sizeDelta.x = std::max(barWidth * share, 0.0f);
        // The bar is anchored at the track's left edge but placed by its centre, so moving it by
        // half its width keeps the left end still. With 3 of 10 passed and a width of 200, it is
        // 60 wide and centred at 30.
        bar->anchoredPosition.x = bar->sizeDelta.x * 0.5f;
        // With nothing passed the fill is hidden altogether.
        bar->gameObject().setActive(passed > 0);
    }
}

namespace modecard {
namespace {

glm::vec4 rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// A shape in the picture, placed by its bottom-left-based centre.
Image& shape(Transform& pic, const std::string& name, glm::vec2 centre, glm::vec2 size, glm::vec4 colour,
             bool round = false, float radius = 0.0f) {
    GameObject& go = element(name, pic, {0, 0}, centre, size);
    Image& im = levelui::box(go, colour, radius);
    if (round) im.shape = Image::Shape::Circle;
    // Decoration must not catch the pointer meant for the card beneath.
    im.raycastTarget = false;
    return im;
}

// The sky blends from top to horizon, ground colours the land and the course, and groundTop is the
// thin strip along the course's surface.
struct Theme {
    glm::vec4 top, horizon, ground, groundTop;
};

Theme themeOf(int mode) {
    if (mode == 1)
        return {rgb(0.36f, 0.6f, 0.95f), rgb(0.85f, 0.92f, 1.0f), rgb(0.5f, 0.53f, 0.62f),
                rgb(0.95f, 0.95f, 1.0f)};
    if (mode == 2)
        return {rgb(0.06f, 0.07f, 0.2f), rgb(0.36f, 0.22f, 0.42f), rgb(0.2f, 0.21f, 0.24f),
                rgb(0.95f, 0.78f, 0.2f)};
    return {rgb(0.3f, 0.58f, 0.92f), rgb(0.8f, 0.9f, 0.98f), rgb(0.46f, 0.33f, 0.2f),
            rgb(0.34f, 0.6f, 0.24f)};
}

void scenery(Transform& pic, int mode, glm::vec2 size) {
    // The same 0.42 share is used in addPicture for the sky and land, so the two must change
    // together or the scenery will float or sink.
    const float horizon = size.y * 0.42f;
    if (mode == 1) {
        // A sea of clouds with two floating islands.
        for (float x : {0.2f, 0.72f}) {
            shape(pic, "Island", {size.x * x, horizon + 14}, {44, 10}, rgb(0.5f, 0.44f, 0.4f), false, 5);
            shape(pic, "IslandTop", {size.x * x, horizon + 20}, {40, 5}, rgb(0.4f, 0.66f, 0.32f), false, 2);
        }
        for (int i = 0; i < 7; ++i)
            shape(pic, "Cloud", {size.x * (0.07f + 0.145f * float(i)), horizon - 8 + 5 * float(i % 2)},
                  {46, 30}, rgb(1, 1, 1, 0.95f), true);
        return;
    }
    if (mode == 2) {
        // A skyline with lit windows and a moon.
        shape(pic, "Moon", {size.x * 0.82f, size.y * 0.8f}, {16, 16}, rgb(1.0f, 0.96f, 0.8f), true);
        float x = 6.0f;
        // Sizes come from remainders of i, so the skyline looks uneven yet is the same each time:
        // the first towers are 22 by 24, 29 by 41 and 23 by 34. The width is cut so that the last
        // one ends at least 4 short of the right edge, and the loop condition keeps it wider than
        // 10.
        for (int i = 0; x < size.x - 14.0f; ++i) {
            const float w = std::min(22.0f + float((i * 7) % 13), size.x - 4.0f - x);
            const float h = 24.0f + float((i * 17) % 36);
            shape(pic, "Tower", {x + w * 0.5f, horizon + h * 0.5f - 10}, {w, h}, rgb(0.16f, 0.17f, 0.28f));
            for (float wy = horizon - 4; wy < horizon + h - 14; wy += 8)
                for (float wx = x + 4; wx < x + w - 4; wx += 8)
                    if ((int(wx * 3 + wy) % 5) < 2)
                        shape(pic, "Window", {wx + 1.5f, wy}, {3, 3}, rgb(1.0f, 0.86f, 0.45f));
            x += w + 4.0f;
        }
        return;
    }
    // Hills and a sun.
    shape(pic, "Sun", {size.x * 0.84f, size.y * 0.8f}, {18, 18}, rgb(1.0f, 0.95f, 0.7f), true);
    for (int i = 0; i < 4; ++i) {
        // Diameters alternate between 50 and 62. The centres are spread so the first hill touches
        // the left edge and the last the right: in a width of 200 they fall at 25, 77, 125 and
        // 169.
        const float d = 50.0f + 12.0f * float(i % 2);
        shape(pic, "Hill", {d * 0.5f + (size.x - d) * float(i) / 3.0f, horizon}, {d, d},
              i % 2 ? rgb(0.36f, 0.6f, 0.3f) : rgb(0.44f, 0.66f, 0.36f), true);
    }
}

} // namespace

void addPicture(Transform& card, int mode, glm::vec2 pos, glm::vec2 size) {
    // The frame is 6 larger in each direction, which leaves a border of 3 on every side.
    GameObject& frame = element("Picture", card, {0.5f, 0.5f}, pos, size + glm::vec2(6));
    levelui::box(frame, rgb(1, 1, 1, 0.9f), 10).raycastTarget = false;
    GameObject& picObj = element("Scene", frame.transform(), {0.5f, 0.5f}, {0, 0}, size);
    Transform& pic = picObj.transform();
    const Theme t = themeOf(mode);
    const float horizon = size.y * 0.42f;
    // The sky in bands from the top down to the horizon, then the land below it.
    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        const float f = float(i) / float(bands - 1);
        const float h = (size.y - horizon) / float(bands);
        // Each band is 1 taller than its share so that no seam shows between neighbours. Only the
        // top band has rounded corners, to follow the frame.
        shape(pic, "Sky", {size.x * 0.5f, size.y - h * (float(i) + 0.5f)}, {size.x, h + 1},
              glm::mix(t.top, t.horizon, f), false, i == 0 ? 6.0f : 0.0f);
    }
    scenery(pic, mode, size);
    // Added after the scenery so that it hides the lower halves of the hills and the feet of the
    // towers, which reach below the horizon.
    shape(pic, "Land", {size.x * 0.5f, horizon * 0.5f}, {size.x, horizon},
          glm::mix(t.ground, t.horizon, 0.25f), false, 6);
    // The course: the last level of the set, as its own file draws it.
    char name[16];
    const int last = mode == 0 ? 10 : mode == 1 ? 20 : 15;
    std::snprintf(name, sizeof name, "/%02d.json", last);
    std::string error;
    const auto level =
        levels::loadLevelFile(levels::levelsFolder() + "/" + std::to_string(mode) + name, error);
    // If the level cannot be loaded, the card keeps its sky, scenery and land and just has no
    // course.
    if (!level) return;
    const int columns = 34;
    // The loop below reads one entry per column, so the profile must hold at least 34.
    const std::vector<float> profile = levels::courseProfile(*level, columns);
    const float w = size.x / float(columns);
    for (int i = 0; i < columns; ++i) {
        const float p = profile[std::size_t(i)];
        // A negative entry leaves its column empty, which shows as a gap in the course.
        if (p < 0.0f) continue;
        // The 6 keeps even the lowest ground visible. In a picture 100 high the horizon is at 42,
        // so a profile value of 0.5 gives 6 + 23.1 = 29.1.
        const float h = 6.0f + p * horizon * 1.1f;
        shape(pic, "Course", {w * (float(i) + 0.5f), h * 0.5f}, {w + 0.4f, h}, t.ground);
        shape(pic, "Surface", {w * (float(i) + 0.5f), h - 1.5f}, {w + 0.4f, 3}, t.groundTop);
    }
}

ModeProgress& addProgress(Transform& card, int mode, int levelCount, glm::vec2 pos, float width) {
    auto& caption = levelui::labelAt("Progress", card, {0.5f, 0.5f}, pos, {width + 40, 34}, "", 24, true);
    caption.effect = Text::Effect::Outline;
    GameObject& track = element("ProgressBar", card, {0.5f, 0.5f}, pos + glm::vec2(0, -24), {width, 10});
    levelui::box(track, rgb(0, 0, 0, 0.35f), 5).raycastTarget = false;
    // Starts with no width; ModeProgress sets the width from the saved progress.
    GameObject& fill = element("Fill", track.transform(), {0, 0.5f}, {0, 0}, {0, 10});
    levelui::box(fill, rgb(1.0f, 0.85f, 0.2f), 5).raycastTarget = false;
    // Placed on the caption's own object, so the refresh follows that object being enabled.
    auto& progress = caption.gameObject().addComponent<ModeProgress>();
    progress.modeNumber = mode;
    progress.levelCount = levelCount;
    progress.barWidth = width;
    progress.caption = &caption;
    progress.bar = fill.getComponent<RectTransform>();
    return progress;
}

} // namespace modecard
