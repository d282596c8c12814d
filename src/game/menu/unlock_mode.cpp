/*
 * Prepares the mode purchase panel from the stored mode and its name, then handles the sale. A
 * sale takes the coins, stores the new ModeLock value and swaps the purchase panel for the loading
 * panel; too few coins bring up the out-of-currency panel instead.
 */
#include "game/menu/unlock_mode.h"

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

void UnlockMode::onEnable() {
    if (modeNameText) modeNameText->setText("Unlock " + PrefStore::getString(SaveKeys::ModeName));
    // Modes other than 1 and 2 leave both price labels as they were.
    const int mode = PrefStore::getInt(SaveKeys::Mode);
    if (mode == 2) {
        if (mode3Price) mode3Price->setActive(true);
        if (mode2Price) mode2Price->setActive(false);
    } else if (mode == 1) {
        if (mode2Price) mode2Price->setActive(true);
        if (mode3Price) mode3Price->setActive(false);
    }
}

void UnlockMode::PurchaseMode(int value) {
    UIManager* ui = UIManager::Instance.get();
    // Exactly kModePrice is enough: 50000 passes, 49999 does not.
    if (CurrencyManager::currencyValue > kModePrice - 1) {
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->ExpenseOut(kModePrice);
        PrefStore::setInt(SaveKeys::ModeLock, value);
        if (ui) {
            // Both routines run on the menu object, not on this component.
            ui->startRoutine(ui->PanelAnimatorOut(ui->modePurchasePanel));
            ui->startRoutine(ui->PanelAnimatorIn(ui->modeLoadingPanel));
        }
        return;
    }
    if (ui) ui->startRoutine(ui->PanelAnimatorIn(ui->outOfCurrency));
}
