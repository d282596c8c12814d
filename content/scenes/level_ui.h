#pragma once
// Widget helpers for the level screen: the colours, rounded cards, buttons with icons,
// labels with outlines, and the rows of figures on the result panels.
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/panel_anim.h"

#include <functional>
#include <string>

namespace levelui {

namespace colours {
inline const glm::vec4 card{0.09f, 0.11f, 0.19f, 0.94f};
inline const glm::vec4 chip{0.06f, 0.08f, 0.14f, 0.72f};
inline const glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.55f};
inline const glm::vec4 gold{1.0f, 0.80f, 0.16f, 1.0f};
inline const glm::vec4 green{0.22f, 0.72f, 0.36f, 1.0f};
inline const glm::vec4 blue{0.18f, 0.52f, 0.95f, 1.0f};
inline const glm::vec4 orange{0.96f, 0.52f, 0.14f, 1.0f};
inline const glm::vec4 red{0.86f, 0.24f, 0.22f, 1.0f};
inline const glm::vec4 grey{0.32f, 0.36f, 0.46f, 1.0f};
inline const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 soft{0.78f, 0.82f, 0.92f, 1.0f};
} // namespace colours

engine::GameObject& element(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                            glm::vec2 pos, glm::vec2 size);
engine::Image& box(engine::GameObject& go, glm::vec4 colour, float radius = 18.0f);
engine::Text& label(engine::GameObject& go, const std::string& text, float size, bool bold = false,
                    glm::vec4 colour = colours::white);
engine::Text& labelAt(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, const std::string& text, float fontSize, bool bold = false,
                      glm::vec4 colour = colours::white);
engine::Image& icon(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                    float size, engine::Image::Icon which, glm::vec4 colour = colours::white);
engine::Image& coinIcon(engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos, float size);

// A rounded button with a caption and an optional icon left of it.
engine::Button& button(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, const std::string& caption, glm::vec4 colour,
                       std::function<void()> onClick, engine::Image::Icon which = engine::Image::Icon::None);

// A full-screen dimmer with a card centred below the top bar; returns the card's transform. The PanelAnim
// sits on the dimmer so the whole panel comes and goes together.
struct Panel {
    engine::GameObject* root = nullptr;
    engine::Transform* card = nullptr;
    PanelAnim* anim = nullptr;
};
Panel modalPanel(const std::string& name, engine::Transform& canvas, glm::vec2 cardSize, bool realTime);

// "label ........ value" on a result panel; returns the value text.
engine::Text& figureRow(engine::Transform& card, float y, const std::string& caption, bool coin = true,
                        bool highlight = false);

} // namespace levelui
