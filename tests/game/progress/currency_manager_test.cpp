/*
 * Drives the wallet through a headless engine and compares the three places a balance appears: the
 * saved integer, the static value and the text on the display. A test seeds the store before
 * loading a scene, because the wallet picks its balance up from there during the load. It then
 * changes the balance and steps frames of a fixed length, so a roll can be checked value by value.
 * The later tests cover which wallet survives, when a stored reward is picked up, what quitting
 * saves, and the limits of the integer range.
 */
#include "game/progress/save_keys.h"
#include "progress_fixture.h"

#include <climits>
#include <vector>

using engine::Text;
using platform::PrefStore;

namespace {

class CurrencyManagerTest : public ProgressFixture {
protected:
    CurrencyManager& wallet() {
        CurrencyManager* w = CurrencyManager::Instance();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // The display after each of `n` frames of `dt` seconds.
    std::vector<std::string> shownPerFrame(int n, double dt) {
        // The first entry is read after one frame has run, so a text set by the call just before
        // this one is not in the list and needs its own check.
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            frames(1, dt);
            out.push_back(shown());
        }
        return out;
    }
};

TEST_F(CurrencyManagerTest, StartLoadsTheBalanceAndShowsItInTheMenu) {
    PrefStore::setInt(SaveKeys::Currency, 1500);
    PrefStore::setInt(SaveKeys::Diamond, 3);
    loadScene(kMenuScene, true);
    EXPECT_EQ(CurrencyManager::currencyValue, 1500);
    EXPECT_EQ(CurrencyManager::diamondValue, 3);
    EXPECT_EQ(shown(), "1500");
}

TEST_F(CurrencyManagerTest, OutsideTheMenuTheDisplayIsLeftAlone) {
    PrefStore::setInt(SaveKeys::Currency, 1500);
    loadScene(kLevelScene, true);
    // The balance is loaded here as well, but the display keeps the "-" that the fixture gave it.
    frames(2, 0.5);
    EXPECT_EQ(CurrencyManager::currencyValue, 1500);
    EXPECT_EQ(shown(), "-");
}

// Spending saves at once and shows the final balance, then rolls from the old one.
TEST_F(CurrencyManagerTest, SpendingShowsTheNewBalanceForOneFrameThenRolls) {
    PrefStore::setInt(SaveKeys::Currency, 1500);
    loadScene(kMenuScene, true);
    frames(1, 0.5);
    ASSERT_EQ(shown(), "1500");

    wallet().ExpenseOut(1000);
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Currency), 500);
    EXPECT_EQ(CurrencyManager::currencyValue, 500);
    EXPECT_EQ(shown(), "500");
    // The roll lasts 2 s, so each 0.5 s frame covers a quarter of the 1000 difference: 1500, 1250,
    // 1000, 750, 500. The first frame has no elapsed time yet and so jumps back to the old
    // balance; the sixth shows that the text rests on the target.
    EXPECT_EQ(shownPerFrame(6, 0.5), (std::vector<std::string>{"1500", "1250", "1000", "750", "500", "500"}));
}

TEST_F(CurrencyManagerTest, EarningRollsUpAndZeroChangesNothing) {
    PrefStore::setInt(SaveKeys::Currency, 100);
    loadScene(kMenuScene, true);
    frames(1, 0.5);

    wallet().AddUpCurrency(400);
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Currency), 500);
    EXPECT_EQ(shown(), "500");
    EXPECT_EQ(shownPerFrame(5, 0.5), (std::vector<std::string>{"100", "200", "300", "400", "500"}));

    wallet().AddUpCurrency(0);
    // Five frames are as long as a whole roll, so a wrong start or end value would show up in one
    // of them.
    EXPECT_EQ(shownPerFrame(5, 0.5), (std::vector<std::string>(5, "500")));
    EXPECT_EQ(CurrencyManager::currencyValue, 500);
}

TEST_F(CurrencyManagerTest, SpendingWithoutADisplayStillChangesAndSavesTheBalance) {
    PrefStore::setInt(SaveKeys::Currency, 300);
    loadScene(kMenuScene, true);
    // Destruction takes effect during a frame, so the frame that follows must run before the
    // spend; otherwise the wallet could still find the display.
    engine::destroy(*engine::findWithTag("CurrencyIndicator"));
    frames(1, 0.5);
    wallet().ExpenseOut(100);
    frames(3, 0.5);
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Currency), 200);
    EXPECT_EQ(CurrencyManager::currencyValue, 200);
}

// CountTo at a steady frame time: (int) of a single-precision lerp, truncated toward zero,
// and the target itself once 2 s have passed.
TEST_F(CurrencyManagerTest, CountToShowsTruncatedSteps) {
    struct Case {
        int start, target;
        float wait;
        double dt;
        std::vector<std::string> shown; // after each frame
    };
    // With 0 to 7, the quarters are 1.75, 3.5 and 5.25, shown as 1, 3 and 5. Going down to -7,
    // -1.75 becomes -1 and not -2, because the cast drops the fraction. A wait of 1 s leaves the
    // first half-second frame blank. At 0.8 s a frame the last step would be at 2.4 s, past the
    // end, so it shows exactly 10.
    const Case cases[] = {
        {0, 7, 0.0f, 0.5, {"0", "1", "3", "5", "7", "7"}},
        {1500, 500, 0.0f, 0.5, {"1500", "1250", "1000", "750", "500", "500"}},
        {0, -7, 0.0f, 0.5, {"0", "-1", "-3", "-5", "-7"}},
        {0, 7, 1.0f, 0.5, {"", "0", "1", "3", "5", "7"}},
        {0, 10, 0.0f, 0.8, {"0", "4", "8", "10"}},
        {5, 5, 0.0f, 0.5, {"5", "5", "5", "5", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.target) + " wait " +
                     std::to_string(c.wait));
        // Loaded without a wallet, so the routine under test is the only writer to this text.
        loadScene(kLevelScene, false);
        Text& text = *display();
        text.setText("");
        text.startRoutine(CurrencyManager::CountTo(c.start, c.target, &text, c.wait));
        EXPECT_EQ(text.text, "") << "nothing is shown before a later frame";
        EXPECT_EQ(shownPerFrame(static_cast<int>(c.shown.size()), c.dt), c.shown);
    }
}

TEST_F(CurrencyManagerTest, CountToStopsQuietlyWhenItsTextGoesAway) {
    loadScene(kLevelScene, false);
    // The routine runs on a different object from the text it writes. Destroying the display
    // therefore does not end the routine, which has to notice the loss by itself.
    auto& runner = engine::createObject("Runner").addComponent<Text>();
    Text* text = display();
    runner.startRoutine(CurrencyManager::CountTo(0, 100, text, 0.0f));
    frames(1, 0.5);
    engine::destroy(*engine::findWithTag("CurrencyIndicator"));
    frames(6, 0.5); // must not touch the freed text
    EXPECT_EQ(display(), nullptr);
}

TEST_F(CurrencyManagerTest, ASecondWalletRemovesItselfAndTheFirstSurvivesSceneLoads) {
    PrefStore::setInt(SaveKeys::Currency, 700);
    loadScene(kMenuScene, true);
    CurrencyManager* first = CurrencyManager::Instance();
    ASSERT_NE(first, nullptr);
    // The wallet lives in the persistent scene, which is why loading another scene does not
    // destroy it.
    EXPECT_EQ(first->gameObject().scene(), &engine_->persistentScene());

    // A copy in the same scene.
    auto& copy = engine::createObject("Wallet2").addComponent<CurrencyManager>();
    // The duplicate marks itself while being added, but it can still be found until a frame has
    // run.
    EXPECT_TRUE(copy.gameObject().markedForDestroy());
    frames(1, 0.5);
    EXPECT_EQ(engine::find("Wallet2"), nullptr);

    // The next menu scene brings its own wallet, which removes itself too.
    loadScene(kMenuScene, true);
    frames(1, 0.5);
    EXPECT_EQ(CurrencyManager::Instance(), first);
    EXPECT_EQ(engine::findObjectsOfType<CurrencyManager>().size(), 1u);
    EXPECT_EQ(CurrencyManager::currencyValue, 700);
    EXPECT_EQ(shown(), "700");
}

TEST_F(CurrencyManagerTest, InstanceAdoptsAWalletFoundInTheScene) {
    loadScene(kMenuScene, true);
    CurrencyManager* w = engine::findObjectOfType<CurrencyManager>();
    // The engine and its objects stay alive across this reset, so the wallet is still there for
    // Instance to find.
    run::resetRun(); // a fresh run, with a wallet already in the scene
    EXPECT_EQ(CurrencyManager::Instance(), w);
    engine_.reset();
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // The engine owns the backend, so the fixture's raw pointer has to be taken again before
    // ownership moves to the new engine.
    backend_ = backend.get();
    engine_ = std::make_unique<engine::Engine>(std::move(backend));
    EXPECT_EQ(CurrencyManager::Instance(), nullptr) << "no wallet anywhere";
}

TEST_F(CurrencyManagerTest, RewardedCashReachesTheWalletAtTheNextSceneLoad) {
    PrefStore::setInt(SaveKeys::Currency, 500);
    loadScene(kMenuScene, true);
    frames(1, 0.5);

    wallet().RewardedCash(100);
    // The reward goes only to the store: 500 + 100 = 600 is saved while the balance in memory
    // stays at 500, even after more frames.
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Currency), 600);
    frames(3, 0.5);
    EXPECT_EQ(CurrencyManager::currencyValue, 500);
    EXPECT_EQ(shown(), "500");

    // No new wallet comes with this scene, so it is the surviving one that reads the store again.
    loadScene(kMenuScene, false);
    EXPECT_EQ(CurrencyManager::currencyValue, 600);
    EXPECT_EQ(shown(), "600");
}

TEST_F(CurrencyManagerTest, QuittingSavesABalanceChangedDirectly) {
    loadScene(kLevelScene, true);
    frames(1, 0.5);
    CurrencyManager::currencyValue = 4321; // the level results change the balance directly
    engine_->applicationQuit();
    // Nothing else in this test writes the key, so 4321 can only have come from the quit.
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Currency), 4321);
}

TEST_F(CurrencyManagerTest, OutOfCurrencyLogsAndAsksTheMenuForItsPanel) {
    loadScene(kMenuScene, true);
    wallet().OutOfCurrency(); // no menu yet: the log line only
    EXPECT_TRUE(engine::Log::contains("OutOfCurrencyWallet"));

    // A component that also implements the panel interface is enough for the wallet to find it.
    // The count of one also shows that the earlier call, made before the menu existed, was not
    // kept for later.
    struct Menu : engine::Cloneable<Menu>, OutOfCurrencyPanel {
        int shown = 0;
        void showOutOfCurrencyPanel() override { ++shown; }
    };
    Menu& menu = engine::createObject("Menu").addComponent<Menu>();
    wallet().OutOfCurrency();
    EXPECT_EQ(menu.shown, 1);
}

TEST_F(CurrencyManagerTest, HugeBalancesStayInRange) {
    PrefStore::setInt(SaveKeys::Currency, 2147483000);
    loadScene(kMenuScene, true);
    frames(1, 0.5);
    wallet().AddUpCurrency(1000);
    // 2147483000 + 1000 passes the largest int by 353, so the sum is held at 2147483647 instead of
    // wrapping.
    EXPECT_EQ(CurrencyManager::currencyValue, 2147483647);
    frames(6, 0.5);
    // A float cannot hold this number exactly, so the roll has to end on the integer target itself
    // and not on an interpolated value.
    EXPECT_EQ(shown(), "2147483647");
    // Spending INT_MIN amounts to adding 2147483648, which is held at the upper limit too.
    wallet().ExpenseOut(INT_MIN);
    EXPECT_EQ(CurrencyManager::currencyValue, 2147483647);
    wallet().ExpenseOut(2147483647);
    wallet().ExpenseOut(2147483647);
    // The first spend brings the balance to 0 and the second to -2147483647: there is no floor at
    // zero.
    EXPECT_EQ(CurrencyManager::currencyValue, -2147483647);
}

} // namespace
