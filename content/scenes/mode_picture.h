#pragma once
// A mode card's picture and progress: a little scene of the mode's theme (its sky, its
// scenery and the profile of one of its courses, read from that level's file) and how many
// of the mode's levels the player has passed, refreshed whenever the card shows.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <glm/glm.hpp>

class ModeProgress : public engine::Cloneable<ModeProgress> {
public:
    int modeNumber = 0;
    int levelCount = 0;
    float barWidth = 0.0f;
    engine::Ref<engine::Text> caption;      // "3 / 10 passed"
    engine::Ref<engine::RectTransform> bar; // filled to the share passed

    void onEnable() override;
};

namespace modecard {

// Builds the picture in a `size` box at `pos` on the card, and the progress line under it.
void addPicture(engine::Transform& card, int mode, glm::vec2 pos, glm::vec2 size);
ModeProgress& addProgress(engine::Transform& card, int mode, int levelCount, glm::vec2 pos, float width);

} // namespace modecard
