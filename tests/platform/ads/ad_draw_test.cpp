// The ad overlay drawn into a real (hidden) GL window: what a player would see.
#include "ads_fixture.h"

#include "platform/ad_sim/ad_draw.h"

#include <SDL.h>
#include <epoxy/gl.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

class AdDrawTest : public test::AdsFixture {
protected:
    // One hidden window for the whole program, never closed: unloading the GL driver would
    // hide its own allocations from the leak checker's suppressions.
    void SetUp() override {
        static SDL_Window* window = nullptr;
        static SDL_GLContext context = nullptr;
        static std::string why;
        if (!window && why.empty()) {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                why = std::string("no display: ") + SDL_GetError();
            } else {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
                window = SDL_CreateWindow("ads", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
                if (window) context = SDL_GL_CreateContext(window);
                if (!context) why = std::string("no GL context: ") + SDL_GetError();
            }
        }
        if (!context) GTEST_SKIP() << why;
        SDL_GL_MakeCurrent(window, context);
    }
    std::vector<unsigned char> draw() {
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawAds(size);
        glFinish();
        std::vector<unsigned char> px(size_t(size.x) * size.y * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    glm::ivec3 at(const std::vector<unsigned char>& px, glm::vec2 p) {
        const size_t i = (size_t(p.y) * size.x + size_t(p.x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // Writes the picture (top row first) next to the test binaries, for a person to look at.
    void save(std::vector<unsigned char> px, const std::string& name) {
        std::vector<unsigned char> flipped(px.size());
        const size_t row = size_t(size.x) * 3;
        for (int y = 0; y < size.y; ++y)
            std::copy_n(px.begin() + (size.y - 1 - y) * row, row, flipped.begin() + y * row);
        stbi_write_png((std::string(FLIP_TEST_BIN_DIR) + "/" + name).c_str(), size.x, size.y, 3,
                       flipped.data(), int(row));
    }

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
    EXPECT_EQ(at(px, {640, 50}), glm::ivec3(51, 107, 217)); // the banner at the bottom centre
    EXPECT_EQ(at(px, {640, 400}), glm::ivec3(0, 0, 0));     // the game is seen above it

    video.show();
    runFor(5);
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
    AdNetworkB::isReady("video");
    runFor(1.1);
    AdNetworkB::show("video");
    runFor(2);
    auto px = draw();
    save(px, "ad_interstitial_b.png");
    EXPECT_EQ(at(px, {20, 20}), glm::ivec3(43, 15, 48));
    EXPECT_EQ(at(px, {200, 200}), glm::ivec3(158, 56, 148)); // inside the creative
}
