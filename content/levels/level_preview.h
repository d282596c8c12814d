#pragma once
// A level button's little picture: the course's profile drawn as a row of bars, sampled from
// the level file of the mode being shown, so every button shows the shape of its own course.
#include "content/levels/level_file.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace levels {

// The riding surface's height along the course at `columns` evenly spaced points from the
// start to just past the finish, scaled to 0..1 over the course's own height range;
// -1 where nothing can be ridden (a gap, a drawbridge still raised counts as its deck).
std::vector<float> courseProfile(const LevelData& level, int columns);

} // namespace levels

class LevelPreview : public engine::Cloneable<LevelPreview> {
public:
    static constexpr int kColumns = 29;

    int levelNumber = 0;                               // from 1
    std::vector<engine::Ref<engine::GameObject>> bars; // one per column, left to right
    float height = 24.0f;                              // of the tallest bar, reference units

    // Builds the strip of bars across the top of a level button.
    static LevelPreview& addTo(engine::GameObject& button, int levelNumber);

    // Reads "Mode" and redraws from that mode's level file; hides the bars if there is none.
    void onEnable() override;
};
