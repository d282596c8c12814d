// The two classic selection screens: level arrows with their lock overlays and the odd last
// steps at 19 and 20, bike arrows, bike purchases with "Score", the chosen level and bike,
// and the scenes they load. Both components run every case with their own keys.
#include "classic_fixture.h"

using namespace engine;
using platform::PrefStore;

namespace {

// Pairs a screen with the keys it should use and the scene it should load. otherUnlocked is the
// key of the opposite set, kept so that a test can show it has no effect here.
struct FirstSet {
    using Screen = LevelSelectionController;
    static constexpr const char* unlocked = "LevelsUnlocked";
    static constexpr const char* otherUnlocked = "LevelsUnlocked2";
    static constexpr const char* chosen = "Level";
    static constexpr const char* scene = "scene2";
};
struct SecondSet {
    using Screen = LevelSelection;
    static constexpr const char* unlocked = "LevelsUnlocked2";
    static constexpr const char* otherUnlocked = "LevelsUnlocked";
    static constexpr const char* chosen = "Level2";
    static constexpr const char* scene = "scene3";
};

} // namespace

// Runs each case once per set. The base class depends on the template parameter, so the test
// bodies must reach its helpers through this->.
template <class Set> class SelectionTest : public ClassicFixture {
protected:
    typename Set::Screen* screen() { return buildSelection<typename Set::Screen>(); }
};
using Sets = ::testing::Types<FirstSet, SecondSet>;
TYPED_TEST_SUITE(SelectionTest, Sets);

TYPED_TEST(SelectionTest, StartShowsTheBalance) {
    auto* s = this->screen();
    EXPECT_EQ(s->Score->getText(), "$ : 0");
    PrefStore::setInt(SaveKeys::Score, 5000);
    // Builds a second screen on the same save, since the first had already written its text when
    // it started.
    EXPECT_EQ(this->screen()->Score->getText(), "$ : 5000");
}

TYPED_TEST(SelectionTest, NextArrowOnAFreshSaveShowsLevelTwoUnderItsLock) {
    auto* s = this->screen();
    s->NextLevel();
    // The position counts from 0, so the second level is button 1, and it shares that index with
    // its lock.
    EXPECT_EQ(s->a, 1);
    EXPECT_EQ(this->shown(s->LevelButtons), std::vector<int>{1});
    EXPECT_EQ(this->shown(s->LockImages), std::vector<int>{1});
}

TYPED_TEST(SelectionTest, LocksFollowTheSetsOwnUnlockedLevel) {
    PrefStore::setInt(TypeParam::unlocked, 5);
    PrefStore::setInt(TypeParam::otherUnlocked, 25); // the other set's key changes nothing here
    auto* s = this->screen();
    // Five steps from button 0 land on button 5. A lock appears only above the unlocked number, so
    // 5 is open and 6 is locked.
    for (int i = 0; i < 5; ++i)
        s->NextLevel();
    EXPECT_EQ(s->a, 5);
    EXPECT_TRUE(this->shown(s->LockImages).empty()) << "level button 5 is open when 5 are unlocked";
    s->NextLevel();
    EXPECT_EQ(this->shown(s->LockImages), std::vector<int>{6});
    s->PreviousLevel();
    EXPECT_TRUE(this->shown(s->LockImages).empty());
}

TYPED_TEST(SelectionTest, TheLastStepsAtNineteenAndTwenty) {
    auto* s = this->screen();
    s->PreviousLevel(); // nothing below 0
    EXPECT_EQ(s->a, 0);
    EXPECT_EQ(this->shown(s->LevelButtons), std::vector<int>{0});

    // Stops one short of the end, the last position where the button before it is hidden and the
    // lock is checked.
    for (int i = 0; i < 19; ++i)
        s->NextLevel();
    ASSERT_EQ(s->a, 19);
    EXPECT_EQ(this->shown(s->LevelButtons), std::vector<int>{19});
    EXPECT_EQ(this->shown(s->LockImages), std::vector<int>{19});

    s->NextLevel();
    EXPECT_EQ(s->a, 20);
    EXPECT_EQ(this->shown(s->LevelButtons), (std::vector<int>{19, 20})) << "button 19 stays shown under 20";
    EXPECT_TRUE(this->shown(s->LockImages).empty()) << "button 20 has no lock check";

    s->NextLevel(); // nothing above 20
    EXPECT_EQ(s->a, 20);
    EXPECT_EQ(this->shown(s->LevelButtons), (std::vector<int>{19, 20}));

    // Stepping back hides button 20, leaves 19 showing and checks the lock again, so lock 19
    // returns on a save with nothing unlocked.
    s->PreviousLevel();
    EXPECT_EQ(s->a, 19);
    EXPECT_EQ(this->shown(s->LevelButtons), std::vector<int>{19});
    EXPECT_EQ(this->shown(s->LockImages), std::vector<int>{19});
}

TYPED_TEST(SelectionTest, FromTwentyAllOpenTheLockStaysOff) {
    // With 20 unlocked, position 19 is within the open range, so the check made on the way back
    // must leave its lock hidden.
    PrefStore::setInt(TypeParam::unlocked, 20);
    auto* s = this->screen();
    for (int i = 0; i < 20; ++i)
        s->NextLevel();
    s->PreviousLevel();
    EXPECT_EQ(s->a, 19);
    EXPECT_TRUE(this->shown(s->LockImages).empty());
}

TYPED_TEST(SelectionTest, ChoosingALevelWritesItsNumberAndOpensTheBikes) {
    auto* s = this->screen();
    // The number passed in is stored as it is, with no shift between button index and level
    // number.
    s->SelectLevel(7);
    EXPECT_EQ(PrefStore::getInt(TypeParam::chosen), 7);
    EXPECT_FALSE(this->active(s->SelectionPanel));
    EXPECT_TRUE(this->active(s->BikePanel));
    s->BacktoLevelSelection();
    EXPECT_TRUE(this->active(s->SelectionPanel));
    EXPECT_FALSE(this->active(s->BikePanel));
}

TYPED_TEST(SelectionTest, BikeArrowsStopAtTheFirstAndLastBike) {
    auto* s = this->screen();
    s->PreviousBike();
    EXPECT_EQ(s->b, 0);
    EXPECT_TRUE(this->active(s->SelectBike)) << "bike 0 is always owned";

    s->NextBike();
    EXPECT_EQ(s->b, 1);
    EXPECT_EQ(this->shown(s->Bikes), std::vector<int>{1});
    EXPECT_EQ(this->shown(s->BuyBikeButton), std::vector<int>{1});
    EXPECT_FALSE(this->active(s->SelectBike));

    // The first call moves to bike 2 and the second must change nothing. The three backward calls
    // further down do the same at the other end.
    s->NextBike();
    s->NextBike();
    EXPECT_EQ(s->b, 2);
    EXPECT_EQ(this->shown(s->Bikes), std::vector<int>{2});
    EXPECT_EQ(this->shown(s->BuyBikeButton), std::vector<int>{2});

    s->PreviousBike();
    s->PreviousBike();
    s->PreviousBike();
    EXPECT_EQ(s->b, 0);
    EXPECT_EQ(this->shown(s->Bikes), std::vector<int>{0});
    EXPECT_TRUE(this->shown(s->BuyBikeButton).empty());
    EXPECT_TRUE(this->active(s->SelectBike));
}

TYPED_TEST(SelectionTest, OwnershipIsTheBikesIndexUnderItsOwnKey) {
    // A bike counts as owned only when its key holds its own index. The value 1 is right for bike
    // 1 but does not open bike 2.
    PrefStore::setInt(SaveKeys::olderBikeOwned(1), 1);
    PrefStore::setInt(SaveKeys::olderBikeOwned(2), 1); // not 2: bike 2 is not owned
    auto* s = this->screen();
    s->NextBike();
    EXPECT_TRUE(this->active(s->SelectBike));
    EXPECT_TRUE(this->shown(s->BuyBikeButton).empty());
    s->NextBike();
    EXPECT_FALSE(this->active(s->SelectBike));
    EXPECT_EQ(this->shown(s->BuyBikeButton), std::vector<int>{2});
}

TYPED_TEST(SelectionTest, BuyingBikesWithTheClassicBalance) {
    struct Case {
        int score;
        int bike;
        bool bought;
        int scoreAfter;
    };
    // Bike 1 costs 4000 and bike 2 costs 8000: 5000 - 4000 leaves 1000, and 8000 - 8000 leaves 0.
    // One coin short at 3999 spends nothing, and neither does trying to buy bike 0.
    const Case cases[] = {
        {5000, 2, false, 5000}, {5000, 1, true, 1000},  {8000, 2, true, 0},
        {3999, 1, false, 3999}, {9000, 0, false, 9000}, {0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score << ", bike " << c.bike);
        // A new save for each case, so a bike bought earlier does not count as owned in the next.
        PrefStore::openInMemory();
        PrefStore::setInt(SaveKeys::Score, c.score);
        auto* s = this->screen();
        for (int i = 0; i < c.bike; ++i)
            s->NextBike();
        // Bike 0 can be selected before any purchase, so a refused purchase must leave the button
        // as it was rather than hidden.
        const bool selectBefore = this->active(s->SelectBike);
        s->UnlockBike();
        EXPECT_EQ(PrefStore::getInt(SaveKeys::Score), c.scoreAfter);
        EXPECT_EQ(s->Score->getText(), "$ : " + std::to_string(c.scoreAfter));
        if (c.bike > 0) {
            EXPECT_EQ(PrefStore::getInt(SaveKeys::olderBikeOwned(c.bike)), c.bought ? c.bike : 0);
        }
        EXPECT_EQ(this->active(s->SelectBike), c.bought || selectBefore);
        if (c.bought) {
            EXPECT_TRUE(this->shown(s->BuyBikeButton).empty());
        }
    }
}

TYPED_TEST(SelectionTest, ChosenBikeRidesTheSetsTrackThreeSecondsLater) {
    auto* s = this->screen();
    s->SelectLevel(1);
    s->NextBike();
    s->NextBike();
    PrefStore::setInt(SaveKeys::olderBikeOwned(2), 2);
    // One second of play moves the music off its start, so the position compared later is not just
    // zero.
    this->frames(10);
    const double position = s->BGMusic->time();
    s->OnSelectBike();
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Bike), 2);
    EXPECT_TRUE(this->active(s->LoadingPanel));
    // 29 frames make 2.9 s, still inside the wait. Two more pass the three-second mark, with a
    // frame to spare for the scene change.
    this->frames(29);
    EXPECT_EQ(SceneManager::activeName(), "SelectionFixture");
    this->frames(2);
    EXPECT_EQ(SceneManager::activeName(), TypeParam::scene);
    // The position is taken at the end of the wait, not at the click, so it is about 3 s further
    // on. The margin of 0.25 s covers a couple of 0.1 s frames.
    EXPECT_NEAR(MainMenuController::PLaybackTime, position + 3.0, 0.25);
}

TYPED_TEST(SelectionTest, BackGoesToTheClassicMenuWithTheMusicPosition) {
    auto* s = this->screen();
    this->frames(20);
    const double position = s->BGMusic->time();
    s->Back();
    // Checked before any frame runs, so Back() must store the position at once. The scene itself
    // changes on the next frame.
    EXPECT_FLOAT_EQ(MainMenuController::PLaybackTime, float(position));
    this->frames(1);
    EXPECT_EQ(SceneManager::activeName(), "ClassicMenu");
}
