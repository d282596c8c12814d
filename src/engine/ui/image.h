#pragma once
// A coloured shape: rectangle, rounded rectangle, circle or a simple icon, optionally filled
// only part way (horizontally from the left, or radially clockwise from the top).
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Shape { Rect, RoundedRect, Circle, Icon };
    enum class Icon { None, Play, Pause, Close, Back, Next, Check, Star, Plus, Minus, Restart };
    enum class Fill { None, Horizontal, Radial };

    Shape shape = Shape::Rect;
    float cornerRadius = 12.0f; // reference units, rounded rectangles only
    Icon icon = Icon::None;
    Fill fillMethod = Fill::None;
    float fillAmount = 1.0f; // 0..1
};

} // namespace engine
