#pragma once
// A bike's four tunable stats, how many upgrades of each were bought and the next prices,
// saved per bike under keys ending in bikeNumber. In the garage the shown copy fills the
// stat bars and sells upgrades; in a level the spawned bike loads its stats and writes them
// into its controller before the controller starts.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include "game/bike/motorcycle_controller.h"
#include <optional>
#include <string>

class BikeStatus : public engine::Cloneable<BikeStatus> {
public:
    int bikeNumber = 0;
    int defCostOfUpgrade = 0;
    float DefspeedOfBike = 30.0f;
    float DefaccelerationOfBike = 1.0f;
    float DefinAirRotationOfBike = 15.0f;
    float DefwheelieStrengthOfBike = 30.0f;
    float speedOfBike = 30.0f;
    float accelerationOfBike = 1.0f;
    float inAirRotationOfBike = 15.0f;
    float wheelieStrengthOfBike = 30.0f;
    int costOfSpeedUpgrade = 0;
    int costOfAccUpgrade = 0;
    int costOfSAirUpgrade = 0;
    int costOfWheelUpgrade = 0;
    float incrimnetSpeedOfBike = 4.0f;
    float incrimnetAccelerationOfBike = 0.1f;
    float incrimnetInAirRotationOfBike = 1.5f;
    float incrimnetWheelieStrengthOfBike = 4.0f;
    float maxSpeedOfBike = 90.0f;
    float maxAccelerationOfBike = 3.0f;
    float maxInAirRotationOfBike = 40.0f;
    float maxWheelieStrengthOfBike = 90.0f;
    int noOfMaxUpgrades = 10;
    int speedUpgrades = 0, accUpgrades = 0, inAirUpgrades = 0, wheelUpgrades = 0;
    engine::Ref<Motorcycle_Controller> bikeController;
    static inline engine::Ref<BikeStatus> Instance;

    static constexpr int kMenuScene = 1;
    static constexpr float kShowValuesDelay = 2.0f;

    void UpgradePurchased(const std::string& whichUpgrade);
    void ShowValues();
    void ApplyValues();
    void GetSavedValues();
    void SaveNewValues();
    void CheckUpgradedValues();
    void UpdateValuesToSlider();

    void onEnable() override;
    void onDisable() override;

private:
    // Outside the menu a bike whose tuning the garage never initialised keeps its starting
    // stats, and its (absent) keys are left alone rather than filled with zeros.
    bool savedTuning_ = true;
    void startingStats();
    bool savedTuningIntact() const;
};
