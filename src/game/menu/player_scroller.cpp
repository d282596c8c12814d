/*
 * Keeps one copy of a roster bike on the garage stand and matches the next, lock and unlock
 * widgets to its ownership. Stepping through the roster moves CarCounter, destroys the old copy,
 * spawns the new one and reads its ownership flag from the preferences. The roster, the stand and
 * the widgets belong to UIManager, so spawning and button updates do nothing until its Instance is
 * set. The price labels and the delayed refresh go by the shown copy's name instead of CarCounter.
 */
#include "game/menu/player_scroller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/menu/ui_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace {

void show(Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

// The ownership key of a roster template, or null for the always-owned first bike and for
// names outside the roster.
const char* ownershipKey(const std::string& templateName) {
    if (templateName == "Moto2") return SaveKeys::Car2;
    if (templateName == "Moto3") return SaveKeys::Car3;
    return nullptr;
}

// An empty name stands for "no bike on the stand"; it matches no template, so callers then change
// nothing.
std::string shownTemplate(const Ref<GameObject>& copy) {
    return copy ? UIManager::templateNameOf(copy->name) : std::string();
}

} // namespace

void PlayerScroller::onCreate() {
    Instance = this;
}

void PlayerScroller::onStart() {
    spawn(0);
}

void PlayerScroller::spawn(int position) {
    UIManager* ui = UIManager::Instance.get();
    // An empty roster slot is refused like a position out of range, and _instance is left as it
    // was.
    if (!ui || position < 0 || position >= int(ui->playerCars.size()) || !ui->playerCars[size_t(position)])
        return;
    GameObject& original = *ui->playerCars[size_t(position)];
    if (ui->playerCarPos) {
        const Transform& at = ui->playerCarPos->transform();
        _instance = &instantiate(original, at.position(), at.rotation());
    } else {
        _instance = &instantiate(original);
    }
}

void PlayerScroller::showButtons(bool owned) {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) return;
    show(ui->nextButton, owned);
    show(ui->lockIcon, !owned);
    show(ui->circle, !owned);
    show(ui->unlockButton, !owned);
}

void PlayerScroller::showPosition() {
    // The old copy has to go first: spawn overwrites _instance, and the previous bike would stay
    // on the stand with nothing pointing to it.
    Player_Deactivator();
    spawn(CarCounter);
    if (CarCounter == 0) {
        showButtons(true);
        return;
    }
    // Ownership goes by position here but by template name in WhichCarisActive, so the two agree
    // only while the roster is ordered Moto1, Moto2, Moto3.
    const char* key = CarCounter == 1 ? SaveKeys::Car2 : SaveKeys::Car3;
    showButtons(PrefStore::getInt(key) != 0);
}

void PlayerScroller::ChangePlayerCar_Next() {
    UIManager* ui = UIManager::Instance.get();
    const int count = ui ? int(ui->playerCars.size()) : 0;
    if (count == 0) return;
    // Wraps at the end: with three bikes the counter runs 0, 1, 2, 0.
    if (CarCounter < count - 1)
        ++CarCounter;
    else if (CarCounter == count - 1)
        CarCounter = 0;
    showPosition();
}

void PlayerScroller::ChangePlayerCar_Back() {
    UIManager* ui = UIManager::Instance.get();
    const int count = ui ? int(ui->playerCars.size()) : 0;
    // With an empty roster the wrap below would set the counter to -1.
    if (count == 0) return;
    if (CarCounter > 0)
        --CarCounter;
    else if (CarCounter == 0)
        CarCounter = count - 1;
    showPosition();
}

void PlayerScroller::WhichCarisActive() {
    Log::debug("Checking");
    const std::string name = shownTemplate(_instance);
    if (name == "Moto1") {
        showButtons(true);
    } else if (const char* key = ownershipKey(name)) {
        showButtons(PrefStore::getInt(key) != 0);
    }
}

void PlayerScroller::PurchaseCar() {
    // The same as "at least kBikePrice": 10000 coins are enough, 9999 are not.
    if (CurrencyManager::currencyValue > kBikePrice - 1) {
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->ExpenseOut(kBikePrice);
        UnlockCar();
        return;
    }
    Log::debug("OutOfCurrency" + gameObject().name);
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->OutOfCurrency();
}

void PlayerScroller::UnlockCar() {
    // The first bike, or an empty stand, has no key, so nothing is stored and the purchase panel
    // stays as it is.
    const char* key = ownershipKey(shownTemplate(_instance));
    if (!key) return;
    PrefStore::setInt(key, 1);
    showButtons(true);
    if (UIManager* ui = UIManager::Instance.get()) ui->PanelAnimOut(ui->carPurchasePanel);
}

void PlayerScroller::Player_Deactivator() {
    if (_instance) destroy(*_instance);
    _instance = nullptr;
}

void UnlockCar::onEnable() {
    if (!PlayerScroller::Instance) return;
    const std::string name = shownTemplate(PlayerScroller::Instance->_instance);
    if (name == "Moto2") {
        show(bike2Price, true);
        show(bike3Price, false);
    } else if (name == "Moto3") {
        show(bike2Price, false);
        show(bike3Price, true);
    }
}

void GarageChecker::onEnable() {
    invoke(&GarageChecker::Check, kDelay);
}

void GarageChecker::Check() {
    if (PlayerScroller::Instance) PlayerScroller::Instance->WhichCarisActive();
}

void Garage::onStart() {
    // A target assigned beforehand wins; otherwise the tagged object is looked up once, and
    // without either the view stays still.
    if (!playerCar)
        if (GameObject* player = findWithTag("Player")) playerCar = &player->transform();
}

void Garage::onUpdate() {
    if (!playerCar) return;
    transform().rotateAround(playerCar->position(), {0.0f, 1.0f, 0.0f},
                             kDegreesPerSecond * engine::Time::deltaTime());
}
