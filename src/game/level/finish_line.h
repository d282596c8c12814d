#pragma once
// The plain finish line: logs the bike's arrival.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include <cstdint>
#include <vector>

class FinishLine : public engine::Cloneable<FinishLine> {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
