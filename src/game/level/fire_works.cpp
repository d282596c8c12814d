/*
 * Activates and plays the listed effects once at start, skipping empty entries.
 */
#include "game/level/fire_works.h"

#include "engine/audio/audio_source.h"

using namespace engine;

void FireWorks::onStart() {
    for (auto& effect : fireWorks) {
        if (!effect) continue;
        effect->gameObject().setActive(true);
        effect->play();
    }
}
