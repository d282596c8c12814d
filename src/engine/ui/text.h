#pragma once
// A text label in DejaVu Sans (regular or bold): size in reference units, colour, alignment
// inside its rect, word wrapping and explicit line breaks, and an outline or a drop shadow so
// it stays readable over the 3D scene. Game code finds labels by tag and calls setText().
#include "engine/ui/graphic.h"

#include <string>

namespace engine {

class Text : public Cloneable<Text, Graphic> {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    enum class Effect { None, Outline, Shadow };

    // Labels let the pointer through to the widget under them; set it for a text-only button.
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32.0f;
    bool bold = false;
    HAlign alignment = HAlign::Center;
    VAlign verticalAlignment = VAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Effect effect = Effect::None;
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.8f};
    float effectSize = 2.0f; // reference units: outline width or shadow offset

    void setText(std::string value) { text = std::move(value); }
    const std::string& getText() const { return text; }
};

} // namespace engine
