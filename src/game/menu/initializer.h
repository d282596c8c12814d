#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/panel_anim.h"
#include <string>
#include <vector>

// Keeps one fresh copy of the menu's root object: removes a "MainParent" left from an
// earlier load and makes a new one from its template.
class Initializer : public engine::Cloneable<Initializer> {
public:
    engine::Ref<engine::GameObject> mainParent;
    void onCreate() override;
    void onStart() override;
};
