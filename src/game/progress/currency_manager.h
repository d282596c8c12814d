#pragma once
// The coin wallet. The balance lives in the class-wide currencyValue for the whole run and in
// the save between runs: every change is saved at once, and every scene load reads it back.
// One wallet exists per run: the first one created survives scene changes, later copies
// remove themselves. CountTo is the count-up routine every coin figure rolls with.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/progress/progress_run.h"

// What shows the out-of-coins panel when a purchase cannot be paid (the main menu's
// UIManager): a component that derives from this. The wallet looks it up in the loaded
// scenes; without one, OutOfCurrency only logs.
class OutOfCurrencyPanel {
public:
    virtual ~OutOfCurrencyPanel() = default;
    virtual void showOutOfCurrencyPanel() = 0;
};

class CurrencyManager : public engine::Cloneable<CurrencyManager> {
public:
    static inline int& currencyValue = run::progress.currencyValue;
    static inline int& diamondValue = run::progress.diamondValue; // saved with the coins; nothing changes it
    engine::Ref<engine::Text> currencyIndicator;
    engine::Ref<engine::Text> diamondIndicator; // not used
    static inline engine::Ref<CurrencyManager>& _instance = run::progress.wallet;

    // How long every count-up takes.
    static constexpr float countDuration = 2.0f;

    // The wallet of the run; adopts one found in the loaded scenes when none registered
    // itself yet. Null when there is no wallet at all.
    static CurrencyManager* Instance();

    // Spend or earn: rolls the coin display and saves at once. No affordability check here;
    // callers compare currencyValue with the price first.
    void ExpenseOut(int amountofExpense);
    void AddUpCurrency(int amountOfCashToBeAdded);

    // After waitTime seconds of scaled time, rolls valueIndicator from startValue to target
    // over countDuration. The caller runs it on one of its own components; it touches
    // nothing but valueIndicator (and stops quietly when that text goes away).
    static engine::Routine CountTo(int startValue, int target, engine::Ref<engine::Text> valueIndicator,
                                   float waitTime);

    // A purchase that cannot be paid: logs it and asks the menu for its out-of-coins panel.
    void OutOfCurrency();

    void SaveCurrencyValues();
    void GetCurrencyValue();
    // Menu scene only: shows currencyValue on the text tagged "CurrencyIndicator".
    void ShowCurrencyValues();
    // Adds to the stored balance only; the wallet sees it at the next scene load.
    void RewardedCash(int amount);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    void startCountOnIndicator(int target);
    void reloadAndShow();
    int sceneLoadedToken_ = 0;
};
