/*
 * Checks the energy row: its first frame stores the value 8, and 4 s later the matching icons are
 * switched on and the time is stamped. The tests watch it from outside, through the store, the
 * active state of the icons and exact counts of log lines. One test calls the checker directly to
 * reach stored values that the normal start would overwrite, and another checks the time format by
 * itself.
 */
#include "engine/core/wall_clock.h"
#include "game/progress/economy_system.h"
#include "game/progress/save_keys.h"
#include "progress_fixture.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

using platform::PrefStore;

namespace {

class EconomySystemTest : public ProgressFixture {
protected:
    // A scene with the energy display and `icons` inactive icons.
    EconomySystem& loadEnergyScene(int icons) {
        // The icons are made and listed during the build, so the list is complete before any frame
        // starts the component.
        loadScene(kMenuScene, false, [icons](engine::Scene& s) {
            auto& row = s.createObject("EnergyRow");
            auto& energy = row.addComponent<EconomySystem>();
            for (int i = 0; i < icons; ++i) {
                auto& icon = s.createObject("Energy" + std::to_string(i), &row.transform());
                icon.setActive(false);
                energy.energySprites.emplace_back(&icon);
            }
        });
        return *engine::findObjectOfType<EconomySystem>();
    }
    static int activeIcons(const EconomySystem& e) {
        return static_cast<int>(std::count_if(e.energySprites.begin(), e.energySprites.end(),
                                              [](const auto& icon) { return icon && icon->activeSelf(); }));
    }
    static int logged(const std::string& line) {
        // Compares whole lines, so a count for "8" is not raised by a stamp or message that merely
        // contains that digit.
        const auto lines = engine::Log::lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(EconomySystemTest, AfterFourSecondsEightIconsShowWhateverWasStored) {
    PrefStore::setInt(SaveKeys::EnergyValue, 3);
    EconomySystem& energy = loadEnergyScene(12);

    frames(1, 0.5); // the display starts in the first frame
    // The first frame only starts the component, so the 4 s begin after it: seven more half-second
    // frames make 3.5 s and the eighth completes the wait.
    frames(7, 0.5); // 3.5 s after its start
    EXPECT_EQ(PrefStore::getInt(SaveKeys::EnergyValue), 8) << "written at start";
    EXPECT_EQ(activeIcons(energy), 0);
    EXPECT_EQ(PrefStore::getString(SaveKeys::Time), "");

    frames(1, 0.5); // 4 s after its start
    EXPECT_EQ(EconomySystem::energyValue, 8);
    EXPECT_EQ(activeIcons(energy), 8);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(energy.energySprites[i]->activeSelf(), i < 8) << "icon " << i;
    EXPECT_EQ(logged("8"), 1);
    EXPECT_EQ(logged("spriteactive"), 8);
    EXPECT_EQ(logged("energyGainStarted"), 1);

    // The routine stamped the start time in the default text form and logged it.
    const std::string stamp = PrefStore::getString(SaveKeys::Time);
    EXPECT_EQ(stamp, EconomySystem::defaultTimeText(energy.startTime));
    EXPECT_EQ(logged(stamp), 1);
    // A headless run's clock: its fixed start plus the nine half-second frames so far.
    EXPECT_EQ(energy.startTime, engine::WallClock::headlessStart() + std::chrono::milliseconds(4500));
    // The clock stands at 4.5 s after nine frames, and the text keeps whole seconds only, hence
    // 04.
    EXPECT_EQ(stamp, "01/01/2026 00:00:04");
}

TEST_F(EconomySystemTest, CheckerFollowsTheStoredValue) {
    struct Case {
        int stored, active, spriteLines;
        bool started;
    };
    // A full row of 12 lights up without a log line per icon and without starting the gain. Below
    // 12, each lit icon logs one line, so 11 gives 11 lines and 0 gives none, though the gain
    // still starts.
    const Case cases[] = {
        {12, 12, 0, false}, // full: icons only
        {11, 11, 11, true},
        {0, 0, 0, true},
        {13, 0, 0, false}, // more than full: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // Counts would otherwise add up from one case to the next.
        engine::Log::clear();
        EconomySystem& energy = loadEnergyScene(12);
        // Stored after the load and with no frame before the check, because the component's first
        // frame would replace the value with 8.
        PrefStore::setInt(SaveKeys::EnergyValue, c.stored);
        energy.EnergyChecker();
        EXPECT_EQ(activeIcons(energy), c.active);
        EXPECT_EQ(logged("spriteactive"), c.spriteLines);
        EXPECT_EQ(logged("energyGainStarted"), c.started ? 1 : 0);
    }
}

TEST_F(EconomySystemTest, TooFewIconsShowWhatThereIsAndSayWhy) {
    EconomySystem& energy = loadEnergyScene(5);
    // One frame to start and eight for the 4 s. The value is 8 but only five icons exist, so all
    // five light up and the shortfall is logged.
    frames(9, 0.5);
    EXPECT_EQ(activeIcons(energy), 5);
    EXPECT_EQ(logged("energyGainStarted"), 1);
    EXPECT_TRUE(engine::Log::contains("cannot show 8"));
}

TEST_F(EconomySystemTest, DefaultTimeTextIsUniversalAndLocaleFree) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so month 11 is December and prints as 12.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 23;
    t.tm_hour = 9;
    t.tm_min = 58;
    t.tm_sec = 6;
    // timegm reads the fields as UTC, so the expected text does not depend on the machine's time
    // zone.
    const auto when = std::chrono::system_clock::from_time_t(timegm(&t));
    EXPECT_EQ(EconomySystem::defaultTimeText(when), "12/23/2026 09:58:06");
}

} // namespace
