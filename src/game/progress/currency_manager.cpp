/*
 * Keeps the coin balance in memory, in the save and on screen in step. Spending and earning take
 * the same path: work out the clamped target, start the roll from the old balance, set
 * currencyValue, then save, read back and show. The first component created becomes the wallet and
 * survives scene changes. The balances are references into run::progress, so they outlive any one
 * component, and the wallet refills them from the store at each scene load.
 */
#include "game/progress/currency_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/progress/coin_math.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

#include <climits>
#include <string>

using engine::Text;
using platform::PrefStore;

namespace {

constexpr const char* kIndicatorTag = "CurrencyIndicator";

// (int) of a float, truncated toward zero; values past int's range (a float cannot hold
// INT_MAX exactly) stick to its ends.
int truncToInt(float value) {
    // INT_MAX has no exact float, so the test uses 2147483648, the next one up; casting a float
    // that large to int would be undefined.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// Linear interpolation in single precision, the fraction clamped to [0, 1].
float lerp(float a, float b, float t) {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    return a + (b - a) * t;
}

Text* indicatorText() {
    engine::GameObject* go = engine::findWithTag(kIndicatorTag);
    return go ? go->getComponent<Text>() : nullptr;
}

void show(const engine::Ref<Text>& text, int value) {
    if (text) text->setText(std::to_string(value));
}

} // namespace

// A registered wallet is returned without a search. One found here is registered and kept across
// scenes just as onCreate does, so if its onCreate runs afterwards it sees itself and does not
// destroy itself.
CurrencyManager* CurrencyManager::Instance() {
    if (!_instance) {
        if (auto* found = engine::findObjectOfType<CurrencyManager>()) {
            _instance = found;
            engine::dontDestroyOnLoad(found->gameObject());
        }
    }
    return _instance.get();
}

void CurrencyManager::onCreate() {
    // A later copy subscribes too before it destroys itself; the markedForDestroy test keeps it
    // from reloading.
    sceneLoadedToken_ = engine::Engine::current().onSceneLoaded([this](engine::Scene&) {
        if (!markedForDestroy()) reloadAndShow();
    });
    if (!_instance) {
        _instance = this;
        engine::dontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        engine::destroy(gameObject());
    }
}

void CurrencyManager::onStart() {
    reloadAndShow();
}

void CurrencyManager::onDestroy() {
    // The callback captures this, so it must not outlive the component; token 0 means none is
    // held.
    if (sceneLoadedToken_) engine::Engine::current().removeSceneLoaded(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
}

void CurrencyManager::onApplicationQuit() {
    SaveCurrencyValues();
}

void CurrencyManager::reloadAndShow() {
    GetCurrencyValue();
    ShowCurrencyValues();
}

void CurrencyManager::startCountOnIndicator(int target) {
    // Without a coin display in the scene there is nothing to roll; the balance still changes.
    if (Text* text = indicatorText()) startRoutine(CountTo(currencyValue, target, text, 0.0f));
}

void CurrencyManager::ExpenseOut(int amountofExpense) {
    // Widened before the minus sign, since negating the lowest int would overflow.
    const int target = coins::add(currencyValue, -static_cast<long long>(amountofExpense));
    // Must run before currencyValue changes, because the roll starts from its present value.
    startCountOnIndicator(target);
    currencyValue = target;
    SaveCurrencyValues();
    GetCurrencyValue();
    ShowCurrencyValues();
}

void CurrencyManager::AddUpCurrency(int amountOfCashToBeAdded) {
    const int target = coins::add(currencyValue, amountOfCashToBeAdded);
    startCountOnIndicator(target);
    currencyValue = target;
    SaveCurrencyValues();
    GetCurrencyValue();
    ShowCurrencyValues();
}

engine::Routine CurrencyManager::CountTo(int startValue, int target, engine::Ref<Text> valueIndicator,
                                         float waitTime) {
    co_await engine::wait::seconds(waitTime);
    const float from = static_cast<float>(startValue);
    const float to = static_cast<float>(target);
    float timer = 0.0f;
    show(valueIndicator, truncToInt(lerp(from, to, timer / countDuration)));
    co_await engine::wait::frame();
    for (;;) {
        // With countDuration at 2 seconds, 0.5 seconds into a roll from 100 to 200 the fraction is
        // 0.25 and the text reads 125.
        timer += engine::Time::deltaTime();
        if (timer >= countDuration) break;
        show(valueIndicator, truncToInt(lerp(from, to, timer / countDuration)));
        co_await engine::wait::frame();
    }
    // Written from the int itself, because a float cannot hold every balance above 16777216
    // exactly.
    show(valueIndicator, target);
}

void CurrencyManager::OutOfCurrency() {
    engine::Log::debug("OutOfCurrency" + gameObject().name);
    if (auto* panel = engine::findObjectOfType<OutOfCurrencyPanel>(true)) panel->showOutOfCurrencyPanel();
}

void CurrencyManager::SaveCurrencyValues() {
    PrefStore::setInt(SaveKeys::Currency, currencyValue);
    PrefStore::setInt(SaveKeys::Diamond, diamondValue);
}

void CurrencyManager::GetCurrencyValue() {
    currencyValue = PrefStore::getInt(SaveKeys::Currency);
    diamondValue = PrefStore::getInt(SaveKeys::Diamond);
}

void CurrencyManager::ShowCurrencyValues() {
    if (engine::SceneManager::activeIndex() != scenes::kMainMenu) return;
    currencyIndicator = indicatorText();
    show(currencyIndicator, currencyValue);
}

void CurrencyManager::RewardedCash(int amount) {
    PrefStore::setInt(SaveKeys::Currency, coins::add(PrefStore::getInt(SaveKeys::Currency), amount));
}
