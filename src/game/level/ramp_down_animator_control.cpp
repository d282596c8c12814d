/*
 * Plays the ramp's clip on the first contact and merely counts later ones.
 */
#include "game/level/ramp_down_animator_control.h"

using namespace engine;

void RampDownAnimatorControl::contact() {
    if (count == 0 && rampDown)
        if (auto* clips = rampDown->getComponent<Animation>()) clips->play();
    ++count;
}
