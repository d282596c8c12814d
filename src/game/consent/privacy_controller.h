#pragma once
// Logs the player's opt-out status when told it.
#include "engine/core/component.h"

class PrivacyController : public engine::Cloneable<PrivacyController> {
public:
    void OnOptOutStatus(bool optOut);
    static void Initialize() {}
};
