// Mode buttons, buying a mode, and the level panel's buttons and pages.
#include "menu_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/menu/level_panel_status.h"
#include "game/ui/panel_anim.h"
#include "game/ui/ui_animator.h"

using platform::PrefStore;

namespace {

// Reads the button's own flag and ignores whether its page is showing, so buttons on hidden pages
// can be counted too. A missing object or one without a Button gives false, which means a mistyped
// path looks like a locked button.
bool interactable(const char* path) {
    engine::GameObject* go = engine::findByPath(path);
    auto* b = go ? go->getComponent<engine::Button>() : nullptr;
    return b && b->interactable;
}

// True only when the object and all its parents are active, unlike activeSelf, which looks at the
// object alone. A missing object counts as inactive.
bool active(const std::string& path) {
    engine::GameObject* go = engine::findByPath(path);
    return go && go->activeInHierarchy();
}

} // namespace

// ModeLock holds the highest open mode, not a count: with 1, modes 0 and 1 can be pressed and mode
// 2 shows its lock and circle.
TEST_F(MenuFixture, ModeButtonsShowOpenOrLockedFromModeLock) {
    for (int lock : {0, 1, 2}) {
        SCOPED_TRACE(lock);
        PrefStore::setInt("1stReward", 1);
        PrefStore::setInt("ModeLock", lock);
        // Set again in each round, because the menu's start uses the flag up.
        UIManager::isNext = true;
        openMenu();
        runFor(1.0);
        for (int mode = 0; mode < 3; ++mode) {
            const std::string card = "ModeSelect" + std::to_string(mode);
            const bool locked = mode > lock;
            EXPECT_EQ(interactable(card.c_str()), !locked) << card;
            EXPECT_EQ(active(card + "/LockIcon"), locked) << card;
            EXPECT_EQ(active(card + "/Circle"), locked) << card;
            // Mode 0 is open at each lock value tried here, so the unlock buttons are checked from
            // mode 1 on.
            if (mode > 0) {
                EXPECT_EQ(active("UnlockMode" + std::to_string(mode)), locked);
            }
        }
    }
}

// The price is inclusive: 49999 is refused and kept whole, 50000 is spent down to 0. A purchase
// stores the bought mode's number in ModeLock, so going from 0 straight to 2 opens mode 1 as well
// for the one payment.
TEST_F(MenuFixture, BuyingAModeNeedsFiftyThousandAndOverwritesModeLock) {
    struct Case {
        int balance;
        bool bought;
    } cases[] = {{49999, false}, {50000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        PrefStore::setInt("1stReward", 1);
        PrefStore::setInt("ModeLock", 0);
        PrefStore::setInt("Currency", c.balance);
        UIManager::isNext = true;
        openMenu();
        // The names count from different starts: the button UnlockMode2 goes with the price label
        // Mode3Price, and Mode2Price has to stay hidden.
        EXPECT_EQ(script("wait 1\n"
                         "click UnlockMode2\n"
                         "wait 1.5\n"
                         "expect active UnlockModePanel\n"
                         "expect text UnlockModePanel/Card/Title \"Unlock City\"\n"
                         "expect active Mode3Price\n"
                         "expect inactive Mode2Price\n"
                         "click PurchaseMode2\n"
                         "wait 0.2\n"),
                  "");
        EXPECT_EQ(PrefStore::getInt("Currency"), c.bought ? 0 : c.balance);
        EXPECT_EQ(PrefStore::getInt("ModeLock"), c.bought ? 2 : 0);
        EXPECT_EQ(active("OutOfCoinsPanel"), !c.bought);
        EXPECT_EQ(active("ModeLoadingPanel"), c.bought);
        // The out-of-coins panel or the loading cover is already up 0.2 s after the click, but the
        // unlock panel takes longer to leave, so it is checked only after this wait.
        runFor(1.2);
        EXPECT_EQ(active("UnlockModePanel"), !c.bought);
        if (c.bought) {
            // The mode loading cover brings the mode panel back with both modes open.
            runFor(6.0);
            EXPECT_TRUE(active("ModePanel"));
            EXPECT_TRUE(interactable("ModeSelect1"));
            EXPECT_TRUE(interactable("ModeSelect2"));
        }
    }
}

// The number of open levels is the smaller of the progress and the mode's level count: progress 21
// in a mode of 20 opens 20. The opening page follows the same capped value, so progress 20 opens
// page 3 in mode 1 but page 2 in mode 5, which ends at level 15.
TEST_F(MenuFixture, LevelPanelShowsTheModesButtonsAndOpensOnThePageOfProgress) {
    struct Case {
        int mode, passed;
        // Level buttons the mode has in total, whichever page they are on.
        int shown;
        bool pageButtons;
        int page;
        // How many of those buttons can be pressed once their pages have been active.
        int open;
    } cases[] = {
        {0, 0, 10, false, 1, 0},
        {0, 11, 10, false, 1, 10}, // every classic level passed: the page of the
                                   // tenth
        {1, 15, 20, true, 2, 15},
        {1, 21, 20, true, 3, 20},
        {2, 1, 15, true, 1, 1},
        {5, 20, 15, true, 2, 15}, // the city set ends on the second page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " passed " + std::to_string(c.passed));
        PrefStore::setInt("1stReward", 1);
        PrefStore::setInt("Mode", c.mode);
        PrefStore::setInt("LevelPassed" + std::to_string(c.mode), c.passed);
        openMenu();
        runFor(0.2);
        // Goes straight to the level panel without a click on a mode card, so the Mode value saved
        // above decides what it shows.
        UIManager::Instance->PanelAnimIn(UIManager::Instance->levelPanel);
        runFor(1.5);
        auto* status = engine::findByPath("LevelPanel")->getComponent<LevelPanelStatus>();
        EXPECT_EQ(status->levelNumber, c.shown);
        int shown = 0, open = 0;
        // Runs to 20, the largest level count in the table, so buttons beyond a smaller mode's
        // last level are seen to be switched off.
        for (int level = 1; level <= 20; ++level) {
            engine::GameObject* b = engine::findByPath("SelectLevel" + std::to_string(level));
            // activeSelf is used because a button on a page that is not showing is still switched
            // on itself; activeInHierarchy would drop it from the count.
            if (!b->activeSelf()) continue;
            EXPECT_LE(level, c.shown);
            ++shown;
            if (b->getComponent<engine::Button>()->interactable) ++open;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(active("PageBack"), c.pageButtons);
        EXPECT_EQ(active("PageNext"), c.pageButtons);
        for (int page = 1; page <= 3; ++page)
            EXPECT_EQ(engine::findByPath("Page" + std::to_string(page))->activeSelf(), page == c.page)
                << page;
        // Buttons refresh when their page becomes active; count the open ones on every page.
        for (int page = 1; page <= 3; ++page)
            engine::findByPath("Page" + std::to_string(page))->setActive(true);
        // The count starts over, since in the loop above a button whose page had not yet been
        // active could still hold its old state.
        open = 0;
        for (int level = 1; level <= c.shown; ++level)
            if (interactable(("SelectLevel" + std::to_string(level)).c_str())) ++open;
        EXPECT_EQ(open, c.open);
    }
}

// With a progress of 3, level 3 is the last open one. A second after the click the level number is
// already saved, but the loading panel still stands in scene 1.
TEST_F(MenuFixture, ALevelButtonStoresTheLevelAndLoadsTheLevelSceneBehindItsLoadingScreen) {
    PrefStore::setInt("1stReward", 1);
    PrefStore::setInt("Mode", 0);
    PrefStore::setInt("LevelPassed0", 3);
    PrefStore::setString("PlayerCar", "Moto1");
    openMenu();
    runFor(0.2);
    UIManager::Instance->PanelAnimIn(UIManager::Instance->levelPanel);
    EXPECT_EQ(script("wait 1.5\n"
                     "click SelectLevel3\n"
                     "wait 1\n"
                     "expect active LevelLoadingPanel\n"
                     "expect text LevelLoadingPanel/Percent \"00%\"\n"
                     "expect pref int Level 3\n"
                     "expect scene 1\n"),
              "");
    // The loading screen idles, then its headless load ends in the frame that starts it.
    for (int i = 0; i < 10 * 60 && engine_->activeScene().buildIndex() != 2; ++i)
        engine_->frame();
    EXPECT_EQ(engine_->activeScene().buildIndex(), 2);
    // The old menu may already have cleared its Instance or may still be waiting to be destroyed;
    // either one counts as gone.
    EXPECT_TRUE(UIManager::Instance == nullptr || UIManager::Instance->markedForDestroy());
}

// Back on the level page soon after choosing a mode, and a mode chosen soon after Back: the
// mode panel's and the level panel's late hide routines must not switch off the panel the
// player asked back, or the menu is left with no panel at all. Each case in a fresh menu.
namespace {

struct BackAndForth {
    const char* name;
    // Scenario commands, one per line. The text must end with a newline, because the test appends
    // its own wait directly to it.
    const char* steps;
    const char* up;   // the panel that must be up and usable at the end
    const char* down; // and the one that must be gone
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BackAndForth& c, std::ostream* os) {
    *os << c.name;
}

class QuickBackAndForth : public MenuFixture, public testing::WithParamInterface<BackAndForth> {};

// The pauses before Back run from two frames to 2.5 s, so that Back arrives at different points of
// the mode panel's hide. The last row turns the test round: a mode is chosen again 1.2 s after
// Back, when the level panel's hide is the one that could come late.
const BackAndForth kBackAndForth[] = {
    {"BackAtOnce", "click ModeSelect0\nframes 2\nclick BackToModes\n", "ModePanel", "LevelPanel"},
    {"BackAfterHalfASecond", "click ModeSelect0\nwait 0.5\nclick BackToModes\n", "ModePanel", "LevelPanel"},
    {"BackAfterOneSecond", "click ModeSelect0\nwait 1\nclick BackToModes\n", "ModePanel", "LevelPanel"},
    {"BackJustBeforeTheModePanelsHideEnds", "click ModeSelect0\nwait 1.9\nclick BackToModes\n", "ModePanel",
     "LevelPanel"},
    {"BackAfterEveryHide", "click ModeSelect0\nwait 2.5\nclick BackToModes\n", "ModePanel", "LevelPanel"},
    {"AModeAgainAsSoonAsTheLevelPageHasGone",
     "click ModeSelect0\nwait 0.5\nclick BackToModes\nwait 1.2\nclick ModeSelect1\n", "LevelPanel",
     "ModePanel"},
};

} // namespace

TEST_P(QuickBackAndForth, AlwaysLeavesOnePanelUp) {
    const BackAndForth& c = GetParam();
    PrefStore::setInt("1stReward", 1);
    PrefStore::setInt("ModeLock", 2);
    openMenu();
    runFor(0.2);
    // Swaps the main panel for the mode panel directly; isNext is not needed for this route.
    UIAnimator::Instance->MainAnimator("out");
    UIAnimator::Instance->ModeAnimator("in");
    // The closing wait of 4 s gives late hide routines time to act; a check made sooner could pass
    // just before one of them switched the panel off.
    ASSERT_EQ(script("wait 1.5\n" + std::string(c.steps) + "wait 4\n"), "");
    EXPECT_TRUE(active(c.up));
    EXPECT_FALSE(active(c.down));
    // Being active is not enough, since a panel can be switched on and still count as moved out.
    EXPECT_FALSE(engine::findByPath(c.up)->getComponent<PanelAnim>()->isOut());
    // Still usable: the next step from it works.
    EXPECT_EQ(script(std::string(c.up) == "ModePanel" ? "click ModeSelect2\n" : "click BackToModes\n"), "");
}

INSTANTIATE_TEST_SUITE_P(ModesAndLevels, QuickBackAndForth, testing::ValuesIn(kBackAndForth),
                         [](const testing::TestParamInfo<BackAndForth>& i) {
                             return std::string(i.param.name);
                         });
