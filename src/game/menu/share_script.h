#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/panel_anim.h"
#include <string>
#include <vector>

// The share button. Desktop has no share sheet: the title and address go to the clipboard
// and a short notice says so.
class ShareScript : public engine::Cloneable<ShareScript> {
public:
    std::string gameName;
    std::string gameLink;
    engine::Ref<engine::GameObject> notice; // shown for a moment after each share
    static constexpr float kNoticeSeconds = 2.0f;
    void shareText();

private:
    engine::Routine showNotice();
};
