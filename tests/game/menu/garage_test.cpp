// The garage: stepping through the roster, buying bikes, and each bike's tuning from its
// first visit to the level that applies it.
#include "menu_fixture.h"

#include "content/prefabs/bikes.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "game/menu/player_scroller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using platform::PrefStore;

namespace {

std::string shownBike() {
    if (!PlayerScroller::Instance || !PlayerScroller::Instance->_instance) return "<none>";
    return UIManager::templateNameOf(PlayerScroller::Instance->_instance->name);
}

// Counts parents too, so an active button inside a hidden panel reads as false. A path that finds
// nothing also reads as false, so expecting false does not prove that the object exists.
bool active(const std::string& path) {
    engine::GameObject* go = engine::findByPath(path);
    return go && go->activeInHierarchy();
}

} // namespace

// Opens the menu directly on the bike changer, on top of whatever save the test has prepared.
class GarageTest : public MenuFixture {
protected:
    // Write balances, ownership and tuning before calling this, since the garage reads them as it
    // opens. Both flags must be set before openMenu(), and the 1.5 s lets the opening settle. It
    // leaves other keys alone, so a test can call it more than once on the same save.
    void openGarage() {
        PrefStore::setInt("1stReward", 1);
        UIManager::isBikeChanger = true;
        openMenu();
        runFor(1.5);
    }
};

TEST_F(GarageTest, NextAndBackStepThroughTheRosterAndWrap) {
    openGarage();
    EXPECT_EQ(shownBike(), "Moto1");
    auto& scroller = *PlayerScroller::Instance;
    const char* afterNext[] = {"Moto2", "Moto3", "Moto1"};
    for (const char* expected : afterNext) {
        scroller.ChangePlayerCar_Next();
        runFor(0.1);
        EXPECT_EQ(shownBike(), expected);
    }
    // The counter starts at 0, so three steps forward come back to 0, and one step back from there
    // wraps to 2, which is Moto3.
    EXPECT_EQ(scroller.CarCounter, 0);
    scroller.ChangePlayerCar_Back();
    runFor(0.1);
    EXPECT_EQ(scroller.CarCounter, 2);
    EXPECT_EQ(shownBike(), "Moto3");
    // Only one copy stands in the garage.
    int copies = 0;
    engine::Engine::current().forEachObject([&](engine::GameObject& go) {
        // The prefix test would also match the templates and a copy that is already on its way
        // out, so both are excluded from the count.
        if (go.name.rfind("Moto", 0) == 0 && !go.isTemplate() && !go.markedForDestroy()) ++copies;
    });
    EXPECT_EQ(copies, 1);
}

TEST_F(GarageTest, ALockedBikeShowsItsLockAndUnlockButtonAndNoContinue) {
    openGarage();
    // script() returns an empty string when every step passes, so comparing with "" makes any
    // failing step show up in the test output.
    EXPECT_EQ(script("expect active SelectVehicle\n"
                     "expect inactive UnlockBike\n"
                     "click ChangePlayerCar_Next\n"
                     "frames 2\n"
                     "expect inactive SelectVehicle\n"
                     "expect active UnlockBike\n"
                     "expect active GaragePanel/LockIcon\n"
                     "expect active GaragePanel/Circle\n"
                     "expect text BikeName \"Moto2\"\n"),
              "");
}

TEST_F(GarageTest, BuyingABikeNeedsTenThousand) {
    struct Case {
        int balance;
        int steps; // next presses from the first bike
        const char* key;
        bool bought;
    } cases[] = {{9999, 1, "Car2", false}, {10000, 2, "Car3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        PrefStore::setInt("Currency", c.balance);
        openGarage();
        for (int i = 0; i < c.steps; ++i)
            PlayerScroller::Instance->ChangePlayerCar_Next();
        EXPECT_EQ(script("frames 2\n"
                         "click UnlockBike\n"
                         "wait 1.5\n"
                         "click PurchaseCar\n"
                         "wait 0.1\n"),
                  "");
        EXPECT_EQ(PrefStore::getInt("Currency"), c.bought ? 0 : c.balance);
        EXPECT_EQ(PrefStore::getInt(c.key), c.bought ? 1 : 0);
        // A refusal shows up in three ways: the out-of-coins panel opens, the log gets its line
        // and the continue button stays hidden.
        EXPECT_EQ(active("OutOfCoinsPanel"), !c.bought);
        EXPECT_EQ(engine::Log::contains("OutOfCurrency"), !c.bought);
        EXPECT_EQ(active("SelectVehicle"), c.bought);
        // The unlock panel is checked only after a further 1.2 s, by which time a purchase has
        // closed it. After a refusal it is still open.
        runFor(1.2);
        EXPECT_EQ(active("UnlockBikePanel"), !c.bought);
        // Without this the message logged by the refused case would still be found in the bought
        // one.
        engine::Log::clear();
    }
}

// The balance of 300 is far below the price of 10000, so the unlock cannot have gone through the
// ordinary purchase. Car2 is checked as well, to show that only the bike on display is granted.
TEST_F(GarageTest, TheCarRewardUnlocksTheShownBikeForFree) {
    PrefStore::setInt("Currency", 300);
    openGarage();
    PlayerScroller::Instance->ChangePlayerCar_Back(); // Moto3
    runFor(0.1);
    PlayerScroller::Instance->UnlockCar();
    EXPECT_EQ(PrefStore::getInt("Car3"), 1);
    EXPECT_EQ(PrefStore::getInt("Car2"), 0);
    EXPECT_EQ(PrefStore::getInt("Currency"), 300);
}

TEST_F(GarageTest, SelectVehicleStoresTheShownBikesTemplateName) {
    // Moto2 has to be owned first, because a locked bike hides the button that the script clicks.
    PrefStore::setInt("Car2", 1);
    openGarage();
    PlayerScroller::Instance->ChangePlayerCar_Next();
    EXPECT_EQ(script("frames 2\n"
                     "click SelectVehicle\n"
                     "expect pref string PlayerCar Moto2\n"
                     "wait 2.5\n"
                     "expect active ModePanel\n"),
              "");
}

// The test writes no tuning of its own, so the speed of 30, the price of 500 and the count of 0
// all come from showing bike 1.
TEST_F(GarageTest, AFirstVisitInitialisesTheBikesTuningAndFillsTheBars) {
    openGarage();
    EXPECT_EQ(PrefStore::getInt("FirstRun1"), 1);
    EXPECT_FLOAT_EQ(PrefStore::getFloat("Speed1"), 30.0f);
    EXPECT_EQ(PrefStore::getInt("CostOfSpeed1"), 500);
    EXPECT_EQ(PrefStore::getInt("SpeedUpgrade1"), 0);
    UIManager& ui = *UIManager::Instance;
    EXPECT_NEAR(ui.speedOfBikeSlider->value(), 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(ui.speedUpgradesIndicator->text, "0/ 10");
    EXPECT_EQ(ui.speedUpgradesIndicator2->text, "0/ 10");
    EXPECT_EQ(ui.CostwheelUpgradesIndicator->text, "500");
    // The other bikes are initialised only when they are shown.
    EXPECT_EQ(PrefStore::getInt("FirstRun2"), 0);
}

// The balance of 500 covers exactly one upgrade. The money goes at once, while the labels are read
// only after a further 2.2 s. Speed rises by 4, from 30 to 34, and the price doubles from 500 to
// 1000.
TEST_F(GarageTest, ASpeedUpgradeSpendsRaisesThePriceAndShowsTwoSecondsLater) {
    PrefStore::setInt("Currency", 500);
    openGarage();
    EXPECT_EQ(script("click UpgradeBike_Speed\n"
                     "wait 0.1\n"
                     "expect pref int Currency 0\n"
                     "wait 2.2\n"
                     "expect text GaragePanel/Stats/StatSpeed/Count \"1/ 10\"\n"
                     "expect text UpgradeBike_Speed/Price \"1000\"\n"
                     "expect pref float Speed1 34\n"
                     "expect pref int CostOfSpeed1 1000\n"
                     "expect pref int SpeedUpgrade1 1\n"),
              "");
    // Broke now: the next one asks for coins and changes nothing.
    EXPECT_EQ(script("click UpgradeBike_Speed\n"
                     "wait 0.1\n"
                     "expect active OutOfCoinsPanel\n"
                     "expect log \"OutOfCurrency\"\n"
                     "expect pref float Speed1 34\n"),
              "");
}

TEST_F(GarageTest, TheEleventhUpgradeIsRefusedWithoutSpending) {
    // More than ten upgrades cost, so the eleventh is turned down by the limit and not for lack of
    // money.
    PrefStore::setInt("Currency", 2000000);
    openGarage();
    BikeStatus& bike = *BikeStatus::Instance;
    for (int i = 0; i < 10; ++i)
        bike.UpgradePurchased("Speed");
    EXPECT_EQ(bike.speedUpgrades, 10);
    // Ten steps of 4 on top of 30.
    EXPECT_FLOAT_EQ(bike.speedOfBike, 70.0f);
    const int spent = 2000000 - CurrencyManager::currencyValue;
    // The price doubles each time, so the total is 500 * (1 + 2 + 4 + ... + 512) = 500 * 1023 =
    // 511500. The next price would be 500 * 1024, which is what the save holds at the end.
    EXPECT_EQ(spent, 1023 * 500);
    bike.UpgradePurchased("Speed");
    // An unknown word must change neither the count nor the balance.
    bike.UpgradePurchased("Turbo"); // not a stat
    EXPECT_EQ(bike.speedUpgrades, 10);
    EXPECT_EQ(2000000 - CurrencyManager::currencyValue, spent);
    runFor(2.5);
    EXPECT_EQ(UIManager::Instance->speedUpgradesIndicator->text, "10/ 10");
    EXPECT_EQ(PrefStore::getInt("CostOfSpeed1"), 500 * 1024);
}

TEST_F(GarageTest, TuningIsKeptPerBikeWhenTheGarageStepsOn) {
    PrefStore::setInt("Currency", 5000);
    openGarage();
    // The step to the next bike follows with no frame in between, so the upgrade has to be in the
    // save without waiting for the delayed label update. Acceleration goes from 1.0 to 1.1 and the
    // price from 500 to 1000.
    BikeStatus::Instance->UpgradePurchased("Acc");
    PlayerScroller::Instance->ChangePlayerCar_Next(); // the copy goes before ShowValues runs
    runFor(0.2);
    EXPECT_NEAR(PrefStore::getFloat("Acc1"), 1.1f, 1e-5f);
    EXPECT_EQ(PrefStore::getInt("CostOfAcc1"), 1000);
    EXPECT_EQ(BikeStatus::Instance->bikeNumber, 2);
    // The label now belongs to bike 2, so bike 1's single upgrade must not appear in it.
    EXPECT_EQ(UIManager::Instance->accUpgradesIndicator->text, "0/ 10");
}

TEST_F(GarageTest, UpgradeCountsAreWholePurchasesForEveryBikeAndStat) {
    // Close to the top of an int but still inside it, so money does not run out while the three
    // bikes are tuned to the limit.
    PrefStore::setInt("Currency", 2000000000);
    openGarage();
    // Ties the word passed to UpgradePurchased to the label and the counter it should move.
    // Pointers to members let one loop read them from whichever bike is current.
    const struct {
        const char* word;
        engine::Ref<engine::Text> UIManager::*label;
        int BikeStatus::*count;
    } stats[] = {
        {"Speed", &UIManager::speedUpgradesIndicator, &BikeStatus::speedUpgrades},
        {"Acc", &UIManager::accUpgradesIndicator, &BikeStatus::accUpgrades},
        {"Air", &UIManager::inAirUpgradesIndicator, &BikeStatus::inAirUpgrades},
        {"Wheel", &UIManager::wheelUpgradesIndicator, &BikeStatus::wheelUpgrades},
    };
    for (int bikeIndex = 0; bikeIndex < 3; ++bikeIndex) {
        // Fetched again on each pass, because stepping the garage replaces the copy and a
        // reference to the old one would dangle. The upgrades are called directly, so bikes 2 and
        // 3 can be tuned without being bought.
        BikeStatus& bike = *BikeStatus::Instance;
        ASSERT_EQ(bike.bikeNumber, bikeIndex + 1);
        for (const auto& s : stats) {
            SCOPED_TRACE(testing::Message() << "bike " << bikeIndex + 1 << " " << s.word);
            for (int i = 0; i < 7; ++i)
                bike.UpgradePurchased(s.word);
            // Longer than the two-second delay, so the label has caught up with the purchases
            // before it is read.
            runFor(2.5);
            EXPECT_EQ((UIManager::Instance.get()->*s.label)->text, "7/ 10");
            for (int i = 0; i < 3; ++i)
                bike.UpgradePurchased(s.word);
            runFor(2.5);
            EXPECT_EQ((UIManager::Instance.get()->*s.label)->text, "10/ 10");
            // Taken after the tenth purchase, so any difference later is money spent on the
            // refused one.
            const int wallet = CurrencyManager::currencyValue;
            bike.UpgradePurchased(s.word);
            runFor(2.5);
            EXPECT_EQ(bike.*s.count, 10);
            EXPECT_EQ(CurrencyManager::currencyValue, wallet) << "the eleventh is refused";
        }
        PlayerScroller::Instance->ChangePlayerCar_Next();
        runFor(1.0);
    }
}

TEST_F(GarageTest, PricesSaturateAndABrokenSavedTuningStartsAgain) {
    // An initialised bike with a price near int's end and a full wallet.
    PrefStore::setInt("FirstRun1", 1);
    // The first letter picks the value: 30 for Speed1, 15 for InAir1 and 30 for Wheel1.
    for (const char* k : {"Speed1", "InAir1", "Wheel1"})
        PrefStore::setFloat(k, k[0] == 'S' ? 30.0f : k[0] == 'I' ? 15.0f : 30.0f);
    PrefStore::setFloat("Acc1", 1.0f);
    for (const char* k : {"SpeedUpgrade1", "AccUpgrade1", "InAirUpgrade1", "WheelUpgrade1"})
        PrefStore::setInt(k, 0);
    for (const char* k : {"CostOfAcc1", "CostOfAir1", "CostOfWheel1"})
        PrefStore::setInt(k, 500);
    // Doubling this gives 4000000000, past the int limit of 2147483647, so the new price must stop
    // at INT_MAX instead of wrapping to a negative number. The wallet of 2100000000 is just enough
    // to pay for the upgrade.
    PrefStore::setInt("CostOfSpeed1", 2000000000);
    PrefStore::setInt("Currency", 2100000000);
    openGarage();
    BikeStatus::Instance->UpgradePurchased("Speed");
    runFor(2.5);
    EXPECT_EQ(PrefStore::getInt("CostOfSpeed1"), INT_MAX);
    EXPECT_NEAR(PrefStore::getFloat("Speed1"), 34.0f, 1e-4f);

    // Saved tuning that is gone or holds no numbers: the starting tuning is written again.
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"speed missing", [] {}},
        {"a price of nothing", [] { PrefStore::setInt("CostOfAcc2", 0); }},
        {"acceleration not a number", [] { PrefStore::setString("Acc2", "x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty save, so nothing written by the previous one can hide a
        // missing value.
        PrefStore::openInMemory();
        PrefStore::setInt("1stReward", 1);
        PrefStore::setInt("FirstRun2", 1);
        c.spoil();
        openGarage();
        PlayerScroller::Instance->ChangePlayerCar_Next();
        runFor(1.0);
        ASSERT_EQ(BikeStatus::Instance->bikeNumber, 2);
        // Compares with the bike's own starting fields, so the check still holds if those numbers
        // are changed.
        EXPECT_FLOAT_EQ(PrefStore::getFloat("Speed2"), BikeStatus::Instance->DefspeedOfBike);
        EXPECT_EQ(PrefStore::getInt("CostOfSpeed2"), BikeStatus::Instance->defCostOfUpgrade);
        EXPECT_EQ(PrefStore::getInt("CostOfAcc2"), BikeStatus::Instance->defCostOfUpgrade);
        EXPECT_EQ(UIManager::Instance->speedUpgradesIndicator->text, "0/ 10");
    }
}

TEST_F(GarageTest, TheTurntableTurnsByTime) {
    // At 60 and at 20 frames a second the turn must be the same. A fixed turn per frame would come
    // out three times larger at the higher rate.
    for (double dt : {1.0 / 60.0, 1.0 / 20.0}) {
        SCOPED_TRACE(dt);
        // Drops the old engine before the new one is built. The assignment alone would construct
        // the second while the first was still alive.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(dt));
        openGarage();
        Garage* g = engine::findObjectOfType<Garage>();
        ASSERT_TRUE(g);
        const glm::vec3 before = g->transform().forward();
        const double t0 = engine::Time::time();
        // The small tolerance keeps rounding in the summed frame times from adding an extra frame
        // when the total lands just under one second.
        while (engine::Time::time() - t0 < 1.0 - 1e-6)
            engine_->frame();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN. The angle that comes back lies between 0 and 180 degrees, so it gives the
        // size of the turn and not its direction.
        const float cosine = std::clamp(glm::dot(before, g->transform().forward()), -1.0f, 1.0f);
        EXPECT_NEAR(glm::degrees(std::acos(cosine)), Garage::kDegreesPerSecond, 2.0f) << "one second's turn";
    }
}
