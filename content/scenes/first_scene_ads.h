#pragma once
// The parts of the first scene that belong to advertising: the ad holder with the game's own
// fallback ids, the ad facade, and the main panel with the first loading screen and the
// house ads.
#include "engine/core/transform.h"

class GDPRCompliance;

namespace firstscene {

void buildAdObjects();
void buildMainPanel(engine::Transform& canvas, GDPRCompliance& gdpr);

} // namespace firstscene
