/*
 * Builds the names of the game's composed save keys and describes the save format as one table.
 * The composing functions and the table share the same fixed words, so a key written through them
 * is recognised when typeOf looks it up. The table is built on first use and then only read: the
 * key registration walks it to tell the store each key's type, and typeOf matches concrete names
 * against it, plain keys before composed families.
 */
#include "game/progress/save_keys.h"

#include <algorithm>

namespace {

// Each word is used both by its composing function and by its catalogue row. Saved values are
// found by these exact spellings, so changing one leaves the values under the old name unread.
constexpr const char* kLevelPassed = "LevelPassed";
constexpr const char* kFailCounter = "FailCounter";
constexpr const char* kSpeed = "Speed";
constexpr const char* kAcc = "Acc";
constexpr const char* kInAir = "InAir";
constexpr const char* kWheel = "Wheel";
constexpr const char* kSpeedUpgrade = "SpeedUpgrade";
constexpr const char* kAccUpgrade = "AccUpgrade";
constexpr const char* kInAirUpgrade = "InAirUpgrade";
constexpr const char* kWheelUpgrade = "WheelUpgrade";
constexpr const char* kCostOfSpeed = "CostOfSpeed";
constexpr const char* kCostOfAcc = "CostOfAcc";
constexpr const char* kCostOfAir = "CostOfAir";
constexpr const char* kCostOfWheel = "CostOfWheel";

// Labels for composedWith. Only kByModeLevel selects a rule of its own in numbersFit; the other
// two both mean a single number and differ only as description.
constexpr const char* kByMode = "mode";
constexpr const char* kByModeLevel = "mode, level, 1";
constexpr const char* kByBike = "bike number";

// std::to_string writes no leading zeros, which numbersFit relies on. A negative number would
// bring a minus sign, and typeOf would not recognise the key.
std::string composed(const char* word, int n) {
    return word + std::to_string(n);
}

// The empty test matters: all_of is true for an empty range, and numbersFit calls front and back
// on the text once it has passed.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The numbers after a family's fixed word, as the composing functions write them.
bool numbersFit(std::string_view rest, const std::string& composedWith) {
    if (!allDigits(rest)) return false;
    // Mode, level and the trailing 1 run together; the mode may be 0, so a leading zero is fine.
    if (composedWith == kByModeLevel) return rest.size() >= 3 && rest.back() == '1';
    // A single number: 0 alone fits and so does 10, but 01 is refused because the composing
    // functions never write it.
    return rest.size() == 1 || rest.front() != '0';
}

// Values in a row follow the field order of SaveKeyInfo: name, composedWith, type, absent,
// meaning. A row with an empty composedWith is matched as a whole key, any other as a prefix, both
// in typeOf and at registration, so a wrong label changes how the key is recognised.
std::vector<SaveKeyInfo> buildCatalogue() {
    using T = SaveKeyType;
    const std::string zero = "0", zeroF = "0.0", empty = "\"\"";
    return {
        // Progress.
        {SaveKeys::Mode, "", T::Int, zero,
         "Selected mode: 0 default set, 1 sky set, 2 (any other value) city set. Also holds a locked "
         "mode's number while its unlock panel is open."},
        {SaveKeys::ModeName, "", T::String, empty,
         "Display name of the locked mode whose unlock panel is open."},
        {SaveKeys::ModeLock, "", T::Int, zero,
         "Highest open mode: mode m is open when ModeLock >= m (2 or more opens all three)."},
        {SaveKeys::Level, "", T::Int, zero,
         "Selected level number, counted from 1 within the selected mode."},
        {kLevelPassed, kByMode, T::Int, zero,
         "Highest open level of that mode; levels 1 to this number are playable. Holds the level count + 1 "
         "once every level of the mode is passed (11, 21, 16); skips can raise it further."},
        {kFailCounter, kByModeLevel, T::Int, zero,
         "How often that level of that mode was failed; never reset (FailCounter051: mode 0, level 5)."},
        {SaveKeys::Tutorial, "", T::Int, zero, "1 once the help panel has been shown on a first level."},
        {SaveKeys::FirstReward, "", T::Int, zero,
         "1 once the first-time reward is claimed; while 0 the menu opens on the reward panel."},
        // Wallet and energy.
        {SaveKeys::Currency, "", T::Int, zero,
         "Coin balance; written after every wallet change and when the game quits."},
        {SaveKeys::Diamond, "", T::Int, zero, "A second balance saved with the coins; nothing changes it."},
        {SaveKeys::EnergyValue, "", T::Int, zero,
         "Energy units shown; set to 8 whenever the energy display starts."},
        {SaveKeys::Time, "", T::String, empty,
         "Universal time in the default date-and-time text form, written when the energy routine starts."},
        // Bikes.
        {SaveKeys::PlayerCar, "", T::String, empty,
         "Object name of the chosen bike template: Moto1, Moto2 or Moto3. A level cannot start a bike "
         "while it is empty."},
        {SaveKeys::Car2, "", T::Int, zero, "1 when the bike Moto2 (roster position 1) is owned."},
        {SaveKeys::Car3, "", T::Int, zero, "1 when the bike Moto3 (roster position 2) is owned."},
        {SaveKeys::FirstRun, kByBike, T::Int, zero,
         "1 once bike n's tuning keys have their starting values."},
        {kSpeed, kByBike, T::Float, zeroF, "Bike n's current top speed."},
        {kAcc, kByBike, T::Float, zeroF, "Bike n's current acceleration."},
        {kInAir, kByBike, T::Float, zeroF, "Bike n's current in-air rotation speed."},
        {kWheel, kByBike, T::Float, zeroF, "Bike n's current wheelie strength."},
        {kSpeedUpgrade, kByBike, T::Int, zero, "Top-speed upgrades bought for bike n, 0 to 10."},
        {kAccUpgrade, kByBike, T::Int, zero, "Acceleration upgrades bought for bike n, 0 to 10."},
        {kInAirUpgrade, kByBike, T::Int, zero, "In-air rotation upgrades bought for bike n, 0 to 10."},
        {kWheelUpgrade, kByBike, T::Int, zero, "Wheelie upgrades bought for bike n, 0 to 10."},
        {kCostOfSpeed, kByBike, T::Int, zero,
         "Coin price of bike n's next top-speed upgrade; doubles per purchase."},
        {kCostOfAcc, kByBike, T::Int, zero, "Coin price of bike n's next acceleration upgrade."},
        {kCostOfAir, kByBike, T::Int, zero, "Coin price of bike n's next in-air rotation upgrade."},
        {kCostOfWheel, kByBike, T::Int, zero, "Coin price of bike n's next wheelie upgrade."},
        // Advertising, rewards and consent.
        {SaveKeys::Reward, "", T::String, empty,
         "Reward the next watched rewarded video pays: SkipMain, SkipGame, Coin, DoubleComplete, DoubleFail, "
         "Car or Dozen. Kept after the grant until the next request."},
        {SaveKeys::WatchedVideos, "", T::Int, zero,
         "Steps of the twelve-video offer already rewarded, 0 to 12."},
        {SaveKeys::Offer, "", T::Int, zero,
         "1 once the twelve-video offer has closed; the Gifts button stays hidden."},
        {SaveKeys::Privacy, "", T::Int, zero,
         "Consent to data collection for advertising: 1 given; anything else asks again."},
        // Sound.
        {SaveKeys::FirstRun, "", T::Int, zero, "1 once the volume defaults have been written."},
        {SaveKeys::SVolume, "", T::Float, zeroF, "Music volume 0 to 1; 0.5 on the first start."},
        {SaveKeys::FXVolume, "", T::Float, zeroF, "Effects volume 0 to 1; 1 on the first start."},
        // The older selection screens.
        {SaveKeys::Score, "", T::Int, zero,
         "The older screens' money balance; only their purchases lower it."},
        {SaveKeys::ModeLock2, "", T::Int, zero, "1 once the older menu's second mode was bought for 10000."},
        {SaveKeys::LevelsUnlocked, "", T::Int, zero, "Highest unlocked level of the first older level set."},
        {SaveKeys::LevelsUnlocked2, "", T::Int, zero,
         "Highest unlocked level of the second older level set."},
        {SaveKeys::Level2, "", T::Int, zero, "Level chosen on the second older level set."},
        {SaveKeys::Bike, "", T::Int, zero, "Bike index chosen on an older selection screen (0 to 2)."},
        {"1", "", T::Int, zero, "Older screens: 1 when bike 1 is bought."},
        {"2", "", T::Int, zero, "Older screens: 2 when bike 2 is bought."},
    };
}

} // namespace

const char* saveKeyTypeName(SaveKeyType type) {
    switch (type) {
    case SaveKeyType::Int:
        return "int";
    case SaveKeyType::Float:
        return "float";
    case SaveKeyType::String:
        return "string";
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return "int";
}

// The bare number is the whole key, with no word in front. The catalogue lists just 1 and 2, so
// typeOf finds nothing for index 0.
std::string SaveKeys::olderBikeOwned(int bikeIndex) {
    return std::to_string(bikeIndex);
}

std::string SaveKeys::LevelPassed(int mode) {
    return composed(kLevelPassed, mode);
}
// The numbers run together without a separator: mode 1, level 12 gives FailCounter1121. numbersFit
// therefore asks only for three or more digits ending in 1 and does not split them.
std::string SaveKeys::FailCounter(int mode, int level) {
    return kFailCounter + std::to_string(mode) + std::to_string(level) + "1";
}
// Shares its word with the plain FirstRun key of the volume defaults; the appended number keeps
// them apart, so bike 0 uses FirstRun0.
std::string SaveKeys::FirstRunOf(int bikeNumber) {
    return composed(FirstRun, bikeNumber);
}
std::string SaveKeys::Speed(int bikeNumber) {
    return composed(kSpeed, bikeNumber);
}
std::string SaveKeys::Acc(int bikeNumber) {
    return composed(kAcc, bikeNumber);
}
std::string SaveKeys::InAir(int bikeNumber) {
    return composed(kInAir, bikeNumber);
}
std::string SaveKeys::Wheel(int bikeNumber) {
    return composed(kWheel, bikeNumber);
}
// SpeedUpgrade1 also begins with the word Speed, but typeOf does not take it for a Speed key: the
// rest, Upgrade1, is not all digits.
std::string SaveKeys::SpeedUpgrade(int bikeNumber) {
    return composed(kSpeedUpgrade, bikeNumber);
}
std::string SaveKeys::AccUpgrade(int bikeNumber) {
    return composed(kAccUpgrade, bikeNumber);
}
std::string SaveKeys::InAirUpgrade(int bikeNumber) {
    return composed(kInAirUpgrade, bikeNumber);
}
std::string SaveKeys::WheelUpgrade(int bikeNumber) {
    return composed(kWheelUpgrade, bikeNumber);
}
std::string SaveKeys::CostOfSpeed(int bikeNumber) {
    return composed(kCostOfSpeed, bikeNumber);
}
std::string SaveKeys::CostOfAcc(int bikeNumber) {
    return composed(kCostOfAcc, bikeNumber);
}
// The word is CostOfAir, while the stat and upgrade count it belongs with are stored under InAir
// and InAirUpgrade.
std::string SaveKeys::CostOfAir(int bikeNumber) {
    return composed(kCostOfAir, bikeNumber);
}
std::string SaveKeys::CostOfWheel(int bikeNumber) {
    return composed(kCostOfWheel, bikeNumber);
}

// The function-local static is built at the first call, so the registration, which runs during
// static initialisation in another source file, gets a complete list whatever the initialisation
// order. Later calls return the same object.
const std::vector<SaveKeyInfo>& SaveKeys::catalogue() {
    static const std::vector<SaveKeyInfo> list = buildCatalogue();
    return list;
}

std::optional<SaveKeyType> SaveKeys::typeOf(std::string_view key) {
    // Plain keys first: "Level2" and "ModeLock2" are keys of their own, not composed ones.
    for (const auto& k : catalogue())
        if (k.composedWith.empty() && key == k.name) return k.type;
    // LevelPassed2 leaves 2 and gives Int. LevelPassed alone is no longer than its word and is
    // passed over, and LevelPassed02 fails on the leading zero. When the rest does not fit, the
    // search goes on, since a later family may share the same beginning.
    for (const auto& k : catalogue()) {
        if (k.composedWith.empty() || key.size() <= k.name.size() || !key.starts_with(k.name)) continue;
        if (numbersFit(key.substr(k.name.size()), k.composedWith)) return k.type;
    }
    return std::nullopt;
}
