/*
 * Keeps one bike's four stats, their upgrade counts and their prices in step with the preferences,
 * under keys built from bikeNumber. In the menu scene, enabling loads or creates the saved tuning
 * and shows it in UIManager's widgets; in other scenes it passes the stats to the motorcycle
 * controller. A purchase changes the fields at once and saves and redraws them after a short
 * delay. The stat values are the authority for the counts, which are worked out again from them
 * before the menu shows them.
 */
#include "game/progress/bike_status.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/bike/motorcycle_controller.h"
#include "game/menu/ui_manager.h"
#include "game/progress/coin_math.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

#include <cmath>
#include <variant>

using platform::PrefStore;

namespace {

// Whole purchases from a stat: (current − start) ÷ step, rounded to the nearest whole
// number, since single-precision sums of the step land a hair either side of it (the third
// bike's acceleration read 6 after seven buys), and kept within 0 and the limit.
int countOf(float current, float start, float step, int limit) {
    // For example, start 10, step 0.5 and current 13.4999 give 6.9998, which rounds to 7. A zero
    // step would divide by zero, and the limits are applied before the cast because converting a
    // float outside int's range is undefined.
    if (step == 0.0f || !std::isfinite(current)) return 0;
    const float n = std::round((current - start) / step);
    return n <= 0.0f ? 0 : n >= float(limit) ? limit : static_cast<int>(n);
}

// A tuning key that holds a finite number of the right kind (a price: above 0).
bool holdsNumber(std::string_view key, bool isFloat, bool isPrice = false) {
    // Reads the raw stored value so that a missing key or a wrong type can be told apart from a
    // genuine zero, which is valid for a count.
    const auto v = PrefStore::value(key);
    if (!v) return false;
    if (isFloat) return std::holds_alternative<float>(*v) && std::isfinite(std::get<float>(*v));
    return std::holds_alternative<int>(*v) && (!isPrice || std::get<int>(*v) > 0);
}

void setBar(engine::Ref<engine::Slider>& bar, float current, float cap) {
    // The bar shows a fraction of the cap: 30 out of 40 fills it to 0.75. A cap of zero leaves the
    // bar untouched.
    if (bar && cap != 0.0f) bar->setValueWithoutNotify(current / cap);
}

void setText(engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

} // namespace

// Repair comes first so that both scene branches load complete values. After that, a level only
// reads and applies the tuning, while the menu may also create it.
void BikeStatus::onEnable() {
    Instance = this;
    bikeController = gameObject().getComponent<Motorcycle_Controller>();
    const int n = bikeNumber;
    // An initialised bike whose tuning keys are gone or hold no numbers starts again from
    // its starting tuning rather than riding with zeros (or buying upgrades for nothing).
    if (PrefStore::getInt(SaveKeys::FirstRunOf(n)) != 0 && !savedTuningIntact()) {
        engine::Log::warning("Bike " + std::to_string(n) +
                             ": its saved tuning is incomplete; starting tuning written again");
        startingStats();
        SaveNewValues();
    }
    if (engine::SceneManager::activeIndex() != kMenuScene) {
        // Stays false for a bike that was never initialised, so onDisable does not write the
        // starting stats of a level ride to the preferences.
        savedTuning_ = PrefStore::getInt(SaveKeys::FirstRunOf(n)) != 0;
        if (savedTuning_)
            GetSavedValues();
        else
            startingStats();
        ApplyValues();
        return;
    }
    savedTuning_ = true;
    if (PrefStore::getInt(SaveKeys::FirstRunOf(n)) != 0) {
        GetSavedValues();
    } else {
        startingStats();
        SaveNewValues();
        // The flag is set after the values are written, so it does not mark a bike as initialised
        // before its tuning exists.
        PrefStore::setInt(SaveKeys::FirstRunOf(n), 1);
    }
    // Has to follow the loading, since it replaces the stored counts with counts derived from the
    // stats; a new bike gets 0 for each.
    CheckUpgradedValues();
    UpdateValuesToSlider();
}

void BikeStatus::onDisable() {
    // Also stores a purchase whose delayed ShowValues has not run yet, because the fields already
    // hold the new values.
    if (savedTuning_) SaveNewValues();
}

// All twelve keys must pass; one bad key makes onEnable reset the whole bike, not just that stat.
bool BikeStatus::savedTuningIntact() const {
    const int n = bikeNumber;
    for (const std::string& k :
         {SaveKeys::Speed(n), SaveKeys::Acc(n), SaveKeys::InAir(n), SaveKeys::Wheel(n)})
        if (!holdsNumber(k, true)) return false;
    for (const std::string& k : {SaveKeys::SpeedUpgrade(n), SaveKeys::AccUpgrade(n),
                                 SaveKeys::InAirUpgrade(n), SaveKeys::WheelUpgrade(n)})
        if (!holdsNumber(k, false)) return false;
    // Prices must be above zero, otherwise the coin check in UpgradePurchased would let an upgrade
    // through for nothing.
    for (const std::string& k :
         {SaveKeys::CostOfSpeed(n), SaveKeys::CostOfAcc(n), SaveKeys::CostOfAir(n), SaveKeys::CostOfWheel(n)})
        if (!holdsNumber(k, false, true)) return false;
    return true;
}

// Leaves the upgrade counts alone; in the menu CheckUpgradedValues derives them again from the
// values set here.
void BikeStatus::startingStats() {
    speedOfBike = DefspeedOfBike;
    accelerationOfBike = DefaccelerationOfBike;
    inAirRotationOfBike = DefinAirRotationOfBike;
    wheelieStrengthOfBike = DefwheelieStrengthOfBike;
    costOfSpeedUpgrade = costOfAccUpgrade = costOfSAirUpgrade = costOfWheelUpgrade = defCostOfUpgrade;
}

// Selects one stat by name, checks coins first and then the caps, and only then charges and
// upgrades. Since coins are checked first, a fully upgraded stat still leads to the
// out-of-currency request when the balance is below its price.
void BikeStatus::UpgradePurchased(const std::string& whichUpgrade) {
    // The references point at this component's own fields, so the shared code below updates the
    // chosen stat directly. The label pointer is null when there is no menu.
    struct Stat {
        int& cost;
        float& value;
        float max;
        int& count;
        float step;
        engine::Ref<engine::Text>* priceLabel;
    };
    UIManager* ui = UIManager::Instance.get();
    auto pick = [&](const std::string& w) -> std::optional<Stat> {
        if (w == "Speed")
            return Stat{costOfSpeedUpgrade,   speedOfBike,
                        maxSpeedOfBike,       speedUpgrades,
                        incrimnetSpeedOfBike, ui ? &ui->CostspeedUpgradesIndicator : nullptr};
        if (w == "Acc")
            return Stat{
                costOfAccUpgrade, accelerationOfBike,          maxAccelerationOfBike,
                accUpgrades,      incrimnetAccelerationOfBike, ui ? &ui->CostaccUpgradesIndicator : nullptr};
        if (w == "Air")
            return Stat{costOfSAirUpgrade,
                        inAirRotationOfBike,
                        maxInAirRotationOfBike,
                        inAirUpgrades,
                        incrimnetInAirRotationOfBike,
                        ui ? &ui->CostinAirUpgradesIndicator : nullptr};
        if (w == "Wheel")
            return Stat{costOfWheelUpgrade,
                        wheelieStrengthOfBike,
                        maxWheelieStrengthOfBike,
                        wheelUpgrades,
                        incrimnetWheelieStrengthOfBike,
                        ui ? &ui->CostwheelUpgradesIndicator : nullptr};
        // An unknown name ends the purchase before any coins are touched.
        return std::nullopt;
    };
    auto stat = pick(whichUpgrade);
    if (!stat) return;
    // Copied because stat->cost is overwritten below, while the charge and the label's count still
    // need the old price. A price of 500 charges 500, becomes 1000, and the label gets both
    // numbers.
    const int p = stat->cost;
    if (CurrencyManager::currencyValue < p) {
        engine::Log::debug("OutOfCurrency" + gameObject().name);
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->OutOfCurrency();
        return;
    }
    // Both the value and the count must be below their limits. Written as negated comparisons, the
    // test also refuses a NaN value, which compares false with everything.
    if (!(stat->value < stat->max) || !(stat->count < noOfMaxUpgrades)) return;
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->ExpenseOut(p);
    stat->count += 1;
    stat->cost = coins::times(p, 2); // doubling sticks at int's end
    stat->value += stat->step;
    if (stat->priceLabel) startRoutine(CurrencyManager::CountTo(p, stat->cost, *stat->priceLabel, 0.0f));
    invoke(&BikeStatus::ShowValues, kShowValuesDelay);
}

// Saving has to come before loading: the other way round, the old stored values would overwrite
// the upgrade just bought.
void BikeStatus::ShowValues() {
    SaveNewValues();
    GetSavedValues();
    CheckUpgradedValues();
    UpdateValuesToSlider();
}

void BikeStatus::ApplyValues() {
    // The controller is looked up in onEnable; an object without one keeps its tuning in the
    // fields alone.
    if (!bikeController) return;
    bikeController->speed = speedOfBike;
    bikeController->acceleration = accelerationOfBike;
    bikeController->inAirRotationSpeed = inAirRotationOfBike;
    bikeController->wheelieStrength = wheelieStrengthOfBike;
}

// Counterpart of SaveNewValues: a stat added to one must be added to the other, and to
// savedTuningIntact if its absence should trigger a reset.
void BikeStatus::GetSavedValues() {
    const int n = bikeNumber;
    speedOfBike = PrefStore::getFloat(SaveKeys::Speed(n));
    accelerationOfBike = PrefStore::getFloat(SaveKeys::Acc(n));
    inAirRotationOfBike = PrefStore::getFloat(SaveKeys::InAir(n));
    wheelieStrengthOfBike = PrefStore::getFloat(SaveKeys::Wheel(n));
    speedUpgrades = PrefStore::getInt(SaveKeys::SpeedUpgrade(n));
    accUpgrades = PrefStore::getInt(SaveKeys::AccUpgrade(n));
    inAirUpgrades = PrefStore::getInt(SaveKeys::InAirUpgrade(n));
    wheelUpgrades = PrefStore::getInt(SaveKeys::WheelUpgrade(n));
    costOfSpeedUpgrade = PrefStore::getInt(SaveKeys::CostOfSpeed(n));
    costOfAccUpgrade = PrefStore::getInt(SaveKeys::CostOfAcc(n));
    costOfSAirUpgrade = PrefStore::getInt(SaveKeys::CostOfAir(n));
    costOfWheelUpgrade = PrefStore::getInt(SaveKeys::CostOfWheel(n));
}

// Writes all twelve values each time, so the fields must hold a complete set before this is
// called; onEnable fills them on each path that allows saving.
void BikeStatus::SaveNewValues() {
    const int n = bikeNumber;
    PrefStore::setFloat(SaveKeys::Speed(n), speedOfBike);
    PrefStore::setFloat(SaveKeys::Acc(n), accelerationOfBike);
    PrefStore::setFloat(SaveKeys::InAir(n), inAirRotationOfBike);
    PrefStore::setFloat(SaveKeys::Wheel(n), wheelieStrengthOfBike);
    PrefStore::setInt(SaveKeys::SpeedUpgrade(n), speedUpgrades);
    PrefStore::setInt(SaveKeys::AccUpgrade(n), accUpgrades);
    PrefStore::setInt(SaveKeys::InAirUpgrade(n), inAirUpgrades);
    PrefStore::setInt(SaveKeys::WheelUpgrade(n), wheelUpgrades);
    PrefStore::setInt(SaveKeys::CostOfSpeed(n), costOfSpeedUpgrade);
    PrefStore::setInt(SaveKeys::CostOfAcc(n), costOfAccUpgrade);
    PrefStore::setInt(SaveKeys::CostOfAir(n), costOfSAirUpgrade);
    PrefStore::setInt(SaveKeys::CostOfWheel(n), costOfWheelUpgrade);
}

// For example, start 20, step 1.5 and value 24.5 give 3 upgrades, whatever count was stored.
void BikeStatus::CheckUpgradedValues() {
    const int k = noOfMaxUpgrades;
    speedUpgrades = countOf(speedOfBike, DefspeedOfBike, incrimnetSpeedOfBike, k);
    accUpgrades = countOf(accelerationOfBike, DefaccelerationOfBike, incrimnetAccelerationOfBike, k);
    inAirUpgrades = countOf(inAirRotationOfBike, DefinAirRotationOfBike, incrimnetInAirRotationOfBike, k);
    wheelUpgrades =
        countOf(wheelieStrengthOfBike, DefwheelieStrengthOfBike, incrimnetWheelieStrengthOfBike, k);
}

// Each count goes to two labels, each price to one. Prices are written outright, so after a
// purchase this sets the final figure on the label that CountTo was given.
void BikeStatus::UpdateValuesToSlider() {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) return;
    setBar(ui->speedOfBikeSlider, speedOfBike, maxSpeedOfBike);
    setBar(ui->accelerationOfBikeSlider, accelerationOfBike, maxAccelerationOfBike);
    setBar(ui->inAirRotationOfBikeSlider, inAirRotationOfBike, maxInAirRotationOfBike);
    setBar(ui->wheelieStrengthOfBikeSlider, wheelieStrengthOfBike, maxWheelieStrengthOfBike);
    // The "/ 10" is part of the label's artwork, whatever noOfMaxUpgrades says.
    const auto counts = [](int c) { return std::to_string(c) + "/ 10"; };
    for (auto* t : {&ui->speedUpgradesIndicator, &ui->speedUpgradesIndicator2})
        setText(*t, counts(speedUpgrades));
    for (auto* t : {&ui->accUpgradesIndicator, &ui->accUpgradesIndicator2})
        setText(*t, counts(accUpgrades));
    for (auto* t : {&ui->inAirUpgradesIndicator, &ui->inAirUpgradesIndicator2})
        setText(*t, counts(inAirUpgrades));
    for (auto* t : {&ui->wheelUpgradesIndicator, &ui->wheelUpgradesIndicator2})
        setText(*t, counts(wheelUpgrades));
    setText(ui->CostspeedUpgradesIndicator, std::to_string(costOfSpeedUpgrade));
    setText(ui->CostaccUpgradesIndicator, std::to_string(costOfAccUpgrade));
    setText(ui->CostinAirUpgradesIndicator, std::to_string(costOfSAirUpgrade));
    setText(ui->CostwheelUpgradesIndicator, std::to_string(costOfWheelUpgrade));
}
