/*
 * Marks its object when it starts, so that loading another scene does not destroy it.
 */
#include "game/scenes/donot_destroy.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

void DonotDestroy::onStart() {
    dontDestroyOnLoad(gameObject());
}
