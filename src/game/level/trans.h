#pragma once
// An obstacle that turns see-through while the bike is inside its volume.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include <cstdint>
#include <vector>

class trans : public engine::Cloneable<trans> {
public:
    struct Rgba8 {
        std::uint8_t r, g, b, a;
    };
    static inline Rgba8 transColor{255, 255, 255, 125};

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void seeThrough();
    void opaque();
};
