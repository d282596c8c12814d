/*
 * Runs a choice in two stages, level and then bike, and ends by loading the scene the subclass
 * names. The cursors a and b hold the level button and bike on show, and each change of cursor
 * updates the matching objects. Choices, ownership and balance pass through PrefStore, while the
 * music position passes through MainMenuController::PLaybackTime.
 */
#include "game/menu/level_selection_screen.h"

#include "engine/core/engine.h"
#include "game/menu/main_menu_controller.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace {

// Skips an index outside the list and an empty entry, so a list may be shorter than the range its
// cursor walks.
void setActive(const std::vector<Ref<GameObject>>& list, int i, bool on) {
    if (i >= 0 && i < int(list.size()) && list[std::size_t(i)]) list[std::size_t(i)]->setActive(on);
}

void setActive(const Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

} // namespace

// The key must hold the bike's own number, not just any non-zero value: bike 2 is owned at 2,
// which is what UnlockBike() writes.
bool LevelSelectionScreen::owned(int bike) {
    return PrefStore::getInt(SaveKeys::olderBikeOwned(bike)) == bike;
}

void LevelSelectionScreen::onStart() {
    Time::setTimeScale(1.0f);
    showScore();
    if (BGMusic) BGMusic->setTime(MainMenuController::PLaybackTime);
}

void LevelSelectionScreen::showScore() {
    if (Score) Score->setText(MainMenuController::scoreText(PrefStore::getInt(SaveKeys::Score)));
}

void LevelSelectionScreen::keepMusicPosition() {
    if (BGMusic) MainMenuController::PLaybackTime = float(BGMusic->time());
}

void LevelSelectionScreen::NextLevel() {
    const int unlocked = PrefStore::getInt(unlockedKey());
    if (a >= kLastButton) return;
    if (a == kLastButton - 1) {
        // The last button comes on top of button 19, which stays shown; it has no lock.
        setActive(LockImages, a, false);
        a = kLastButton;
        setActive(LevelButtons, a, true);
        return;
    }
    setActive(LockImages, a, false);
    setActive(LevelButtons, a, false);
    ++a;
    // Button a is locked when the stored value is below a: with 3 stored, buttons 0 to 3 are open
    // and button 4 gets the lock.
    if (unlocked < a) setActive(LockImages, a, true);
    setActive(LevelButtons, a, true);
}

void LevelSelectionScreen::PreviousLevel() {
    const int unlocked = PrefStore::getInt(unlockedKey());
    if (a <= 0) return;
    // Stepping back from the last button hides only that one. Button 19 lost its lock image on the
    // way forward, so the lock is put back here if it still applies.
    if (a == kLastButton) {
        setActive(LevelButtons, a, false);
        a = kLastButton - 1;
        if (unlocked < a) setActive(LockImages, a, true);
        setActive(LevelButtons, a, true);
        return;
    }
    setActive(LockImages, a, false);
    setActive(LevelButtons, a, false);
    --a;
    if (unlocked < a) setActive(LockImages, a, true);
    setActive(LevelButtons, a, true);
}

void LevelSelectionScreen::SelectLevel(int Levelno) {
    PrefStore::setInt(chosenLevelKey(), Levelno);
    setActive(SelectionPanel, false);
    setActive(BikePanel, true);
}

void LevelSelectionScreen::stepBike(int delta) {
    // The old bike and its buy button are found through b, so they must go off before b changes.
    setActive(Bikes, b, false);
    setActive(BuyBikeButton, b, false);
    b += delta;
    setActive(Bikes, b, true);
    const bool mine = owned(b);
    // The buy and select buttons exclude each other, so a bike that is not owned cannot be picked
    // from the panel.
    setActive(BuyBikeButton, b, !mine);
    setActive(SelectBike, mine);
}

void LevelSelectionScreen::NextBike() {
    // Stops b at 2, the third and last bike.
    if (b > 1) return;
    stepBike(+1);
}

void LevelSelectionScreen::PreviousBike() {
    if (b <= 0) return;
    stepBike(-1);
}

void LevelSelectionScreen::UnlockBike() {
    const int score = PrefStore::getInt(SaveKeys::Score);
    int price = 0;
    // The bike on show decides the price: with 8500 and b at 2 the second branch applies and
    // leaves 500. With 5000 and b at 2 neither branch matches, and nothing is written.
    if (score >= kBike1Price && b == 1) {
        PrefStore::setInt(SaveKeys::olderBikeOwned(1), 1);
        price = kBike1Price;
    } else if (score >= kBike2Price && b == 2) {
        PrefStore::setInt(SaveKeys::olderBikeOwned(2), 2);
        price = kBike2Price;
    } else {
        return;
    }
    setActive(BuyBikeButton, b, false);
    setActive(SelectBike, true);
    PrefStore::setInt(SaveKeys::Score, score - price);
    showScore();
}

void LevelSelectionScreen::OnSelectBike() {
    PrefStore::setInt(SaveKeys::Bike, b);
    setActive(LoadingPanel, true);
    // The scene change waits kLoadDelaySeconds behind the loading panel; the level was already
    // stored by SelectLevel().
    invoke(&LevelSelectionScreen::LoadScene, kLoadDelaySeconds);
}

void LevelSelectionScreen::LoadScene() {
    keepMusicPosition();
    SceneManager::loadScene(playScene());
}

void LevelSelectionScreen::BacktoLevelSelection() {
    setActive(BikePanel, false);
    setActive(SelectionPanel, true);
}

void LevelSelectionScreen::Back() {
    // The music position is read after the load request, so this order needs BGMusic to stay alive
    // until the method returns.
    SceneManager::loadScene(scenes::nameOf(scenes::kClassicMenu));
    keepMusicPosition();
}
