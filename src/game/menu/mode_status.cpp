/*
 * Ties a button to one mode: enabling it refreshes its locked look from the store, and a click
 * makes its mode the current one and opens the level panel.
 */
#include "game/menu/mode_status.h"
#include "game/menu/lock_artwork.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/menu/ui_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void ModeStatus::onCreate() {
    // Added once at creation rather than on enabling, so reopening the panel does not stack up
    // listeners and repeat the selection.
    if (modeButton) modeButton->onClick.addListener([this] { ModeSelect(); });
}

void ModeStatus::onEnable() {
    // The stored value is the highest open mode: at 1, modes 0 and 1 are open and mode 2 is
    // locked.
    const bool locked = PrefStore::getInt(SaveKeys::ModeLock) < modeNumber;
    if (modeButton) modeButton->interactable = !locked;
    LockArtwork{lockIcon, circle, BG, lightsIcons, borderIcons, upperBorder}.apply(locked, activeColor,
                                                                                   inActiveColor);
    if (modeNameText) modeNameText->setText(modeName);
    if (unlockButton) unlockButton->gameObject().setActive(locked);
}

void ModeStatus::ModeSelect() {
    // The mode must be stored before the level panel opens, because the panel and its buttons read
    // it when they are enabled.
    PrefStore::setInt(SaveKeys::Mode, modeNumber);
    if (UIManager* ui = UIManager::Instance.get()) ui->PanelAnimIn(ui->levelPanel);
}

void ModeStatus::ModeUnlock(int value) {
    PrefStore::setInt(SaveKeys::Mode, value);
}

void ModeStatus::ModeUnlock2(const std::string& value) {
    PrefStore::setString(SaveKeys::ModeName, value);
}
