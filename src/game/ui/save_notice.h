#pragma once
// The on-screen notice of the menu and the level: a short strip in the middle of the top bar
// (over the energy display or the progress bar, where no control is) that shows the save
// store's latest line for the player (saving stopped, a save set aside, saving works again)
// or a message of the scene's own, until the player taps it away.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/menu/menu_run.h"

#include <string>

class SaveNotice : public engine::Cloneable<SaveNotice> {
public:
    engine::Ref<engine::GameObject> strip; // shown while there is something to read
    engine::Ref<engine::Text> text;

    // The last store notice the player tapped away; class-wide, so it stays away in the next scene.
    static inline unsigned& dismissedSerial = run::menu.dismissedNotice;

    void onStart() override;
    void onUpdate() override;
    // Shows a message of the scene's own (a level that cannot be played) until dismissed.
    void showMessage(const std::string& message);
    // The strip's button: hides it until there is something new.
    void Dismiss();

private:
    unsigned shownSerial_ = 0;
    bool showingMessage_ = false;
    void show(const std::string& line);
};
