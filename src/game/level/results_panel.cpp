/*
 * Runs a result panel from opening to payout. open stores the earnings and rolls the rows up,
 * doubleUp may then raise them once, and claim or settle pays them into the wallet through pay.
 * The flags open_, claimed_ and doubled_ guard these steps, so an opened panel pays at most once.
 * The rolling numbers are display only: the stored currency changes at once in pay, whatever the
 * routines have reached.
 */
#include "game/level/results_panel.h"

#include "engine/core/format.h"
#include "game/level/game_manager2.h"
#include "game/progress/coin_math.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;

namespace {

void show(const Ref<Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

void hide(const Ref<PanelAnim>& button) {
    if (button && button->gameObject().activeSelf() && GameManager2::Instance)
        GameManager2::Instance->PanelAnimOut(button);
}

} // namespace

int ResultsPanel::Earnings::total() const {
    return coins::add(coins::add(coins::add(coins, airTime), flips), bonus);
}

ResultsPanel::Earnings ResultsPanel::Earnings::doubled() const {
    return {coins::times(coins, 2), coins::times(airTime, 2), coins::times(flips, 2), coins::times(bonus, 2)};
}

// Rows roll side by side; `stepped` lets them leave one after another (1 s apart, the total
// last), otherwise all start at once.
void ResultsPanel::count(const Earnings& from, const Earnings& to, bool stepped) {
    const float step = stepped ? 1.0f : 0.0f;
    startRoutine(CurrencyManager::CountTo(from.coins, to.coins, coins, 0.0f));
    startRoutine(CurrencyManager::CountTo(from.airTime, to.airTime, airTime, step));
    startRoutine(CurrencyManager::CountTo(from.flips, to.flips, flips, 2 * step));
    if (hasBonus) startRoutine(CurrencyManager::CountTo(from.bonus, to.bonus, bonus, 3 * step));
    // Stepped with a bonus row, the delays are 0, 1, 2, 3 and 5 s; without one the total starts at
    // 3 s.
    startRoutine(CurrencyManager::CountTo(from.total(), to.total(), total, (hasBonus ? 5 : 3) * step));
}

void ResultsPanel::open(const Earnings& e, const std::string& words, int failCount) {
    // Counts left from an earlier opening would otherwise go on writing into the same labels.
    stopAllRoutines();
    earnings_ = e;
    // A panel without a bonus row drops the bonus, so the total matches the rows on view.
    if (!hasBonus) earnings_.bonus = 0;
    open_ = true;
    claimed_ = doubled_ = false;
    GameManager2::isDoubleReward = false;
    for (auto* t : {&coins, &airTime, &flips, &bonus, &total})
        show(*t, "0");
    show(wallet, formatInt(CurrencyManager::currencyValue));
    show(greeting, words);
    show(tries, formatInt(failCount));
    count(Earnings{}, earnings_, true);
}

void ResultsPanel::doubleUp() {
    if (!open_ || claimed_ || doubled_) return;
    stopAllRoutines();
    doubled_ = true;
    GameManager2::isDoubleReward = true;
    // earnings_ itself stays undoubled; the doubled_ flag records the choice until payout.
    count(earnings_, earnings_.doubled(), true);
    hide(doubleButton);
}

void ResultsPanel::claim() {
    if (!open_ || claimed_) return;
    stopAllRoutines();
    // The payout and the old balance are captured before pay(), which changes the wallet and
    // clears doubled_.
    const Earnings paid = shown();
    const int before = CurrencyManager::currencyValue;
    // The rows count down while the wallet counts up; doubled rows leave one after another.
    const float step = doubled_ ? 1.0f : 0.0f;
    startRoutine(CurrencyManager::CountTo(paid.coins, 0, coins, 0.0f));
    startRoutine(CurrencyManager::CountTo(paid.airTime, 0, airTime, step));
    startRoutine(CurrencyManager::CountTo(paid.flips, 0, flips, 2 * step));
    if (hasBonus) startRoutine(CurrencyManager::CountTo(paid.bonus, 0, bonus, 3 * step));
    startRoutine(CurrencyManager::CountTo(paid.total(), 0, total, 0.0f));
    startRoutine(CurrencyManager::CountTo(before, coins::add(before, paid.total()), wallet, 0.0f));
    pay();
    hide(claimButton);
    hide(doubleButton);
}

// Pays an unclaimed panel without any animation, provided paysOnLeave is set.
void ResultsPanel::settle() {
    if (!paysOnLeave || !open_ || claimed_) return;
    pay();
}

void ResultsPanel::pay() {
    claimed_ = true;
    // The amount must be read before doubled_ is cleared below.
    CurrencyManager::currencyValue = coins::add(CurrencyManager::currencyValue, shown().total());
    doubled_ = false;
    GameManager2::isDoubleReward = false;
    if (CurrencyManager* w = CurrencyManager::Instance()) {
        w->SaveCurrencyValues();
        w->GetCurrencyValue();
    } else {
        // With no CurrencyManager instance, the balance is written straight to the preferences.
        platform::PrefStore::setInt(SaveKeys::Currency, CurrencyManager::currencyValue);
    }
}

// Closes the panel without paying; claim, doubleUp and settle then do nothing until the next open.
void ResultsPanel::reset() {
    stopAllRoutines();
    earnings_ = {};
    open_ = claimed_ = doubled_ = false;
}
