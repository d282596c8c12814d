// Draws a menu-like fixture with the coin display and the energy row into a real GL 3.3
// context (under Xvfb) and keeps the pictures in the build folder for a person to look at:
// progress_wallet_rolling.png mid-roll after a spend, progress_energy.png after 4 s.
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "game/progress/economy_system.h"
#include "game/progress/save_keys.h"
#include "progress_fixture.h"

#include "support/hidden_gl.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

using namespace engine;
using platform::PrefStore;

namespace {

constexpr int W = 1280, H = 720;

// Draws the UI and saves it; returns the pixels (RGBA, origin bottom-left).
std::vector<unsigned char> drawAndSave(const std::string& name) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawUi({W, H});
    test::Pixels p = test::readPixels({W, H});
    test::savePng(p, name);
    return std::move(p.rgba);
}

int green(const std::vector<unsigned char>& rgba, int x, int y) {
    return rgba[(std::size_t(y) * W + std::size_t(x)) * 4 + 1];
}

class ProgressDraw : public ProgressFixture {};

TEST_F(ProgressDraw, CoinDisplayRollsAndEightEnergyIconsLightUp) {
    NEED_HIDDEN_GL(glm::ivec2(W, H), false);

    PrefStore::setInt(SaveKeys::Currency, 1500);
    PrefStore::setInt(SaveKeys::EnergyValue, 3);
    loadScene(kMenuScene, true, [](Scene& s) {
        // The fixture's coin text moves under a canvas, top right, like the menu's.
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>().stretch();
        GameObject& coins = *findWithTag("CurrencyIndicator");
        coins.transform().setParent(&canvas.transform(), false);
        coins.addComponent<RectTransform>().at({1, 1}, {-160, -50}, {280, 70});
        coins.getComponent<Text>()->fontSize = 48;

        GameObject& row = s.createObject("EnergyRow", &canvas.transform());
        row.addComponent<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {12 * 70, 70});
        auto& energy = row.addComponent<EconomySystem>();
        for (int i = 0; i < 12; ++i) {
            GameObject& icon = s.createObject("Energy" + std::to_string(i), &row.transform());
            icon.addComponent<RectTransform>().at({0, 0.5f}, {35.0f + 70.0f * i, 0}, {56, 56});
            auto& img = icon.addComponent<Image>();
            img.shape = Image::Shape::Circle;
            img.color = {0.2f, 0.9f, 0.3f, 1.0f};
            icon.setActive(false);
            energy.energySprites.emplace_back(&icon);
        }
    });
    frames(1, 0.5);
    CurrencyManager::Instance()->ExpenseOut(1000);
    frames(3, 0.5); // rolled half way: 1500 -> 1000 -> ...
    EXPECT_EQ(shown(), "1000");
    drawAndSave("progress_wallet_rolling.png");

    frames(5, 0.5); // 4 s after the start
    const auto rgba = drawAndSave("progress_energy.png");
    EXPECT_EQ(shown(), "500");
    // Icon centres along the middle row: the first 8 lit, the last 4 still hidden.
    for (int i = 0; i < 12; ++i) {
        const int x = W / 2 - 6 * 70 + 35 + 70 * i;
        if (i < 8)
            EXPECT_GT(green(rgba, x, H / 2), 150) << "icon " << i;
        else
            EXPECT_LT(green(rgba, x, H / 2), 40) << "icon " << i;
    }
}

} // namespace
