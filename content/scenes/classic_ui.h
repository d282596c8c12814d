#pragma once
// The look shared by the classic screens (classic menu and the two level selection
// screens): a dark stage with the game's cards and buttons, the "$ : " balance chip, the
// loading cover and the menu music that runs on from screen to screen.
#include "content/scenes/level_ui.h"
#include "engine/audio/audio_source.h"

#include <string>

namespace classicui {

// Camera, event system and a canvas with the screen's title; returns the canvas.
engine::Transform& stage(const std::string& title);
// The menu tune on its own object "BGMusic", looping from the start of the clip.
engine::AudioSource& menuMusic();
// The balance chip in the top-right corner; returns its text.
engine::Text& scoreChip(engine::Transform& canvas);
// A full-screen cover with a "Loading..." caption, drawn over everything; starts hidden
// unless `shown`.
engine::GameObject& loadingCover(engine::Transform& canvas, bool shown);
// A full-screen group that holds one screen's widgets.
engine::GameObject& panel(const std::string& name, engine::Transform& canvas, bool shown);
// A padlock drawn from shapes over a `size` area; clicks on it go no further.
engine::GameObject& lockOverlay(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                glm::vec2 pos, glm::vec2 size);
// Escape or the on-screen back button loads `scene`: how a player leaves a free ride.
void rideExit(const std::string& scene);

} // namespace classicui
