#pragma once
// Draws the simulated networks' full-screen ad and banners over everything else. It needs
// nothing but a current GL context: it paints with the engine's OverlayPainter.
#include <glm/glm.hpp>

namespace platform {

// The ads subsystem's overlay pass, above the UI; callable directly with a context current.
void drawAds(glm::ivec2 drawable);

} // namespace platform
