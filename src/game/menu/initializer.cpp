/*
 * Replaces the menu root in two steps: onCreate() removes one that already exists, then onStart()
 * makes a copy, provided a template is set.
 */
#include "game/menu/initializer.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/consent/gdpr_compliance.h"
#include "game/progress/bike_status.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "game/ui/panel_anim.h"
#include "platform/analytics.h"
#include "platform/os.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void Initializer::onCreate() {
    if (GameObject* old = find("MainParent")) destroy(*old);
}

void Initializer::onStart() {
    if (!mainParent) return;
    GameObject& copy = instantiate(*mainParent);
    // onCreate() finds the old root by this name, so a copy under another name would be left
    // behind on the next load.
    copy.name = "MainParent";
}
