// The ad overlay drawn into a real (hidden) GL window: what a player would see.
#include "ads_fixture.h"

#include "platform/ad_sim/ad_draw.h"

#include "support/hidden_gl.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

class AdDrawTest : public test::AdsFixture {
protected:
    // The size member is initialised when the fixture is constructed, so it already holds 1280x720
    // when the hidden window is requested here.
    void SetUp() override { NEED_HIDDEN_GL(size, false); }
    // Clears the default framebuffer to opaque black before drawing the ads, so a pixel that reads
    // (0, 0, 0) is one no ad has covered. The tests rely on that to tell "the game is visible"
    // from "the ad is visible".
    test::Pixels draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawAds(size);
        return test::readPixels(size);
    }
    static glm::ivec3 at(const test::Pixels& px, glm::vec2 p) { return px.at(int(p.x), int(p.y)); }
    static void save(const test::Pixels& px, const std::string& name) { test::savePng(px, name); }

    glm::ivec2 size{1280, 720};
};

} // namespace

TEST_F(AdDrawTest, RewardedVideoAndBannerAreDrawn) {
    AdNetworkA::initialize(AdNetworkA::testAppId);
    BannerView banner(AdNetworkA::testBannerId, {320, 50}, AdPosition::Bottom);
    banner.loadAd({});
    auto& video = AdNetworkA::rewardBasedVideo();
    video.loadAd({}, AdNetworkA::testRewardedId);
    runFor(1.1);

    auto px = draw();
    save(px, "ad_banner.png");
    // Pixel rows count from the bottom. The 320x50 banner is drawn at 2 pixels per unit, so it
    // spans x 320 to 960 and y 0 to 100, and (640, 50) is its middle.
    EXPECT_EQ(at(px, {640, 50}), glm::ivec3(51, 107, 217)); // the banner at the bottom centre
    EXPECT_EQ(at(px, {640, 400}), glm::ivec3(0, 0, 0));     // the game is seen above it

    video.show();
    runFor(5);
    // The layout is asked for with the same size that draw() uses, so the close button's corner
    // can be sampled directly in the pixels read back.
    const AdOverlayState o = sim().overlay(size);
    px = draw();
    save(px, "ad_rewarded.png");
    EXPECT_EQ(at(px, {20, 20}), glm::ivec3(15, 23, 51)); // the ad covers everything, banner included
    EXPECT_EQ(at(px, {640, 50}), glm::ivec3(15, 23, 51));
    EXPECT_EQ(at(px, o.closeButton.min + glm::vec2(3, 3)), glm::ivec3(208, 208, 208));

    sim().close();
    px = draw();
    EXPECT_EQ(at(px, {20, 600}), glm::ivec3(0, 0, 0));
}

TEST_F(AdDrawTest, SecondNetworkInterstitialIsDrawnInItsOwnColours) {
    AdNetworkB::initialize("1234567", true);
    // Called for its side effect: asking about a placement the configuration does not list starts
    // its load.
    AdNetworkB::isReady("video");
    runFor(1.1);
    AdNetworkB::show("video");
    runFor(2);
    auto px = draw();
    save(px, "ad_interstitial_b.png");
    EXPECT_EQ(at(px, {20, 20}), glm::ivec3(43, 15, 48));
    EXPECT_EQ(at(px, {200, 200}), glm::ivec3(158, 56, 148)); // inside the creative
}
