#pragma once
// Every key the game keeps in the PrefStore, in one place. The keys are the save format:
// nothing else in the game spells a key by hand, so a rename here is a rename everywhere,
// and docs/save-format.md and the prefs tool read their list from the catalogue below.
//
// Composed keys are a fixed word followed directly by plain decimal numbers (no leading
// zeros, no separator): "LevelPassed" + 1 is LevelPassed1, "FailCounter" + mode 0 + level 5
// + "1" is FailCounter051.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SaveKeyType { Int, Float, String };

const char* saveKeyTypeName(SaveKeyType type);

// One entry of the save format: a plain key, or a family of composed keys ("LevelPassed" +
// mode) described by its fixed word and the numbers that follow it.
struct SaveKeyInfo {
    std::string name;         // the key, or the family's fixed word
    std::string composedWith; // empty for a plain key; "mode", "mode, level, 1", "bike number"
    SaveKeyType type;
    std::string absent; // what a read of the absent key gives
    std::string meaning;
};

struct SaveKeys {
    // Progress (modes and levels).
    static constexpr const char* Mode = "Mode";
    static constexpr const char* ModeName = "ModeName";
    static constexpr const char* ModeLock = "ModeLock";
    static constexpr const char* Level = "Level";
    static constexpr const char* Tutorial = "Tutorial";
    static constexpr const char* FirstReward = "1stReward";

    // Wallet and energy.
    static constexpr const char* Currency = "Currency";
    static constexpr const char* Diamond = "Diamond";
    static constexpr const char* EnergyValue = "EnergyValue";
    static constexpr const char* Time = "Time";

    // Bikes.
    static constexpr const char* PlayerCar = "PlayerCar";
    static constexpr const char* Car2 = "Car2";
    static constexpr const char* Car3 = "Car3";

    // Advertising, rewards and consent.
    static constexpr const char* Reward = "Reward";
    static constexpr const char* WatchedVideos = "WatchedVideos";
    static constexpr const char* Offer = "Offer";
    static constexpr const char* Privacy = "Privacy";

    // Sound. "FirstRun" alone is the volume defaults' flag; "FirstRun" + n is a bike's.
    static constexpr const char* FirstRun = "FirstRun";
    static constexpr const char* SVolume = "SVolume";
    static constexpr const char* FXVolume = "FXVolume";

    // The older selection screens.
    static constexpr const char* Score = "Score";
    static constexpr const char* ModeLock2 = "ModeLock2";
    static constexpr const char* LevelsUnlocked = "LevelsUnlocked";
    static constexpr const char* LevelsUnlocked2 = "LevelsUnlocked2";
    static constexpr const char* Level2 = "Level2";
    static constexpr const char* Bike = "Bike";
    // The older screens' ownership of bike i lives under the key named by i ("1", "2").
    static std::string olderBikeOwned(int bikeIndex);

    // Composed keys.
    static std::string LevelPassed(int mode);
    static std::string FailCounter(int mode, int level);
    static std::string FirstRunOf(int bikeNumber);
    static std::string Speed(int bikeNumber);
    static std::string Acc(int bikeNumber);
    static std::string InAir(int bikeNumber);
    static std::string Wheel(int bikeNumber);
    static std::string SpeedUpgrade(int bikeNumber);
    static std::string AccUpgrade(int bikeNumber);
    static std::string InAirUpgrade(int bikeNumber);
    static std::string WheelUpgrade(int bikeNumber);
    static std::string CostOfSpeed(int bikeNumber);
    static std::string CostOfAcc(int bikeNumber);
    static std::string CostOfAir(int bikeNumber);
    static std::string CostOfWheel(int bikeNumber);

    // The whole save format, in the order docs/save-format.md lists it.
    static const std::vector<SaveKeyInfo>& catalogue();
    // The type of a concrete key ("Currency", "LevelPassed2", "Speed1"), or nothing when
    // the key is not part of the save format.
    static std::optional<SaveKeyType> typeOf(std::string_view key);
};
