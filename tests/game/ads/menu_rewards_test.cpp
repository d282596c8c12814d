// The reward names that act on the main menu, on the real menu scene: "Car" unlocks the bike
// shown in the garage, "SkipMain" opens one more level, and the twelfth "Dozen" step closes
// the offer (gifts panel out, main panel in, gift button gone).
#include "ads_game_fixture.h"

#include "game/menu/player_scroller.h"
#include "game/menu/ui_manager.h"
#include "game/ui/ui_animator.h"

namespace adstest {
namespace {

class MenuRewardsTest : public AdsGameFixture {
protected:
    void SetUp() override {
        platform::PrefStore::setInt(SaveKeys::FirstReward, 1); // opens on the main panel
        ASSERT_TRUE(engine->loadScene(1));
        runFor(3.0);
        ASSERT_TRUE(UIManager::Instance);
    }
    void grant(const std::string& name) {
        platform::PrefStore::setString(SaveKeys::Reward, name);
        RewardedVideoManager::isRewarded = true;
        RewardedVideoManager::GrantPendingReward();
    }
    bool active(const std::string& path) {
        GameObject* go = findByPath(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(MenuRewardsTest, CarUnlocksTheBikeShownInTheGarage) {
    ASSERT_TRUE(PlayerScroller::Instance);
    PlayerScroller::Instance->ChangePlayerCar_Next(); // Moto2, not owned
    frames(2);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Car2), 0);
    grant("Car");
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Car2), 1);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Car3), 0);
}

TEST_F(MenuRewardsTest, SkipMainOpensOneMoreLevelOfTheSelectedMode) {
    platform::PrefStore::setInt(SaveKeys::Mode, 1);
    platform::PrefStore::setInt(SaveKeys::LevelPassed(1), 3);
    grant("SkipMain");
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::LevelPassed(1)), 4);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::LevelPassed(0)), 0);
}

TEST_F(MenuRewardsTest, TheTwelfthGiftClosesTheOffer) {
    ASSERT_TRUE(DozenVideoManager::Instance);
    EXPECT_EQ(DozenVideoManager::Instance->rewardedVideoButtons.size(), 12u);
    UIAnimator::Instance->MainAnimator("out");
    UIAnimator::Instance->GiftAnimator("in");
    runFor(3.0);
    ASSERT_TRUE(active("GiftPanel"));
    ASSERT_TRUE(findByPath("OpenGifts")->activeSelf());
    DozenVideoManager::watchedVideos = 11;
    DozenVideoManager::Instance->ActivateButton();
    EXPECT_TRUE(findByPath("GiftPanel/Card/Gift12")->getComponent<Button>()->interactable);
    EXPECT_FALSE(findByPath("GiftPanel/Card/Gift11")->getComponent<Button>()->interactable);
    const int before = CurrencyManager::currencyValue;
    grant("Dozen");
    EXPECT_EQ(CurrencyManager::currencyValue, before + 30000);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Offer), 1);
    EXPECT_FALSE(findByPath("OpenGifts")->activeSelf()) << "the gift button goes at once";
    runFor(3.0);
    EXPECT_FALSE(active("GiftPanel"));
    EXPECT_TRUE(active("MainPanel"));
    // Paid once; and the offer stays over on the next menu load.
    grant("Dozen");
    EXPECT_EQ(CurrencyManager::currencyValue, before + 30000);
    ASSERT_TRUE(engine->loadScene(1));
    runFor(3.0);
    ASSERT_TRUE(findByPath("OpenGifts"));
    EXPECT_FALSE(findByPath("OpenGifts")->activeSelf());
    grant("Dozen");
    EXPECT_EQ(CurrencyManager::currencyValue, before + 30000);
}

} // namespace
} // namespace adstest
