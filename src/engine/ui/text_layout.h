#pragma once
// Where a label's glyphs land on screen: the drawing pass makes its quads from this, and the
// layout checks measure the ink of each line with it. Needs no GL.
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/screen_covers.h"
#include "engine/ui/text.h"

#include <functional>
#include <vector>

namespace engine {

// One glyph quad in pixels (SDF padding included) and its atlas glyph.
struct PlacedGlyph {
    const GlyphInfo* glyph = nullptr;
    glm::vec2 min{0.0f}, max{0.0f};
    std::size_t line = 0;
};

// Calls `fn` for every visible glyph of `t` laid out in node `n`, shifted by `offset` pixels.
void placeGlyphs(const Text& t, const UiNode& n, glm::vec2 offset,
                 const std::function<void(const PlacedGlyph&)>& fn);
// The inked box of each line of `t` in `n` (padding left out); empty for an empty label.
std::vector<ScreenRect> textLineBoxes(const Text& t, const UiNode& n);

} // namespace engine
