#pragma once
// Something the canvas draws (an image or a text). `raycastTarget` graphics catch the pointer.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Multiplier set by a widget's state (hover, pressed, disabled); not authored.
    glm::vec4 tint{1.0f};
};

} // namespace engine
