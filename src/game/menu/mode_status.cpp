#include "game/menu/mode_status.h"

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

namespace {

void tint(const Ref<GameObject>& go, glm::vec4 colour) {
    if (!go) return;
    for (Graphic* g : go->getComponents<Graphic>())
        g->color = colour;
}

} // namespace

void LockArtwork::apply(bool locked, glm::vec4 activeColor, glm::vec4 inActiveColor) const {
    for (const auto* mark : {&lockIcon, &circle})
        if (*mark) (*mark)->setActive(locked);
    if (locked) {
        for (const auto* part : {&lockIcon, &circle, &BG, &lightsIcons, &borderIcons, &upperBorder})
            tint(*part, inActiveColor);
        return;
    }
    tint(BG, activeColor);
    for (const auto* part : {&lightsIcons, &borderIcons, &upperBorder})
        tint(*part, glm::vec4(1.0f));
}

void ModeStatus::onCreate() {
    if (modeButton) modeButton->onClick.addListener([this] { ModeSelect(); });
}

void ModeStatus::onEnable() {
    const bool locked = PrefStore::getInt(SaveKeys::ModeLock) < modeNumber;
    if (modeButton) modeButton->interactable = !locked;
    LockArtwork{lockIcon, circle, BG, lightsIcons, borderIcons, upperBorder}.apply(locked, activeColor,
                                                                                   inActiveColor);
    if (modeNameText) modeNameText->setText(modeName);
    if (unlockButton) unlockButton->gameObject().setActive(locked);
}

void ModeStatus::ModeSelect() {
    PrefStore::setInt(SaveKeys::Mode, modeNumber);
    if (UIManager* ui = UIManager::Instance.get()) ui->PanelAnimIn(ui->levelPanel);
}

void ModeStatus::ModeUnlock(int value) {
    PrefStore::setInt(SaveKeys::Mode, value);
}

void ModeStatus::ModeUnlock2(const std::string& value) {
    PrefStore::setString(SaveKeys::ModeName, value);
}

void UnlockMode::onEnable() {
    if (modeNameText) modeNameText->setText("Unlock " + PrefStore::getString(SaveKeys::ModeName));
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
    if (CurrencyManager::currencyValue > kModePrice - 1) {
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->ExpenseOut(kModePrice);
        PrefStore::setInt(SaveKeys::ModeLock, value);
        if (ui) {
            ui->startRoutine(ui->PanelAnimatorOut(ui->modePurchasePanel));
            ui->startRoutine(ui->PanelAnimatorIn(ui->modeLoadingPanel));
        }
        return;
    }
    if (ui) ui->startRoutine(ui->PanelAnimatorIn(ui->outOfCurrency));
}
