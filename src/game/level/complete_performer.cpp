/*
 * Switches on the celebration objects, then plays the effects and sounds in them, skipping empty
 * entries.
 */
#include "game/level/complete_performer.h"

#include "engine/audio/audio_source.h"

using namespace engine;

// Called by the level manager's ActualFireWorks, two seconds after the finish.
void CompletePerformer::ActivateFireWorks() {
    for (auto& system : finishSystems) {
        if (!system) continue;
        system->setActive(true);
        for (auto* effect : system->getComponentsInChildren<ParticleSystem>()) {
            effect->simulationSpeed = 3.0f;
            effect->play();
        }
        for (auto* sound : system->getComponentsInChildren<AudioSource>()) {
            sound->volume = 0.5f;
            sound->play();
        }
    }
}
