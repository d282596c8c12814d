#pragma once
// The menu's controls screen, opened from the settings panel: one row per action with two
// key slots and three controller slots, the connected controllers, a notice line for
// prompts and clash warnings, and a reset button.
#include "content/scenes/level_ui.h"

#include <functional>

namespace menuscene {

// `click` runs before every button's own job (the button sound); `close` goes back to the
// settings panel.
levelui::Panel controlsPanel(engine::Transform& canvas, const std::function<void()>& click,
                             const std::function<void()>& close);

} // namespace menuscene
