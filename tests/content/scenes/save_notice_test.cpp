// The save notice strip of the menu and the level scene: it shows when saving stops, covers
// no control at any window size, goes when tapped, stays gone in the next scene and comes
// back for the next notice.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/progress/save_keys.h"
#include "game/ui/save_notice.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using platform::PrefStore;
namespace fs = std::filesystem;

namespace {

class SaveNoticeStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("flipride-notice-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        Input::reset();
        engine_ = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        // Notices of earlier tests in this process count as seen.
        SaveNotice::dismissedSerial = PrefStore::screenNotice().serial;
    }
    void TearDown() override {
        engine_.reset();
        Input::reset();
        PrefStore::close();
        fs::remove_all(dir_);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame();
    }
    GameObject* strip() { return findByPath("NoticeCanvas/SaveNotice"); }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

// The names of the controls that the strip's rectangle overlaps at this window size.
std::vector<std::string> coveredControls(GameObject& strip, glm::ivec2 size) {
    const auto nodes = UiLayout::collect(size);
    const UiNode* mine = nullptr;
    for (const auto& n : nodes)
        if (n.object == &strip) mine = &n;
    if (!mine) return {"(the strip is not laid out)"};
    std::vector<std::string> covered;
    for (const auto& n : nodes) {
        if (n.object == &strip || !n.interactable || !n.blocksRaycasts) continue; // displays let taps through
        const auto* control = n.object->getComponent<Selectable>();
        if (!control || !control->interactable) continue;
        if (n.min.x < mine->max.x && mine->min.x < n.max.x && n.min.y < mine->max.y && mine->min.y < n.max.y)
            covered.push_back(n.object->name);
    }
    return covered;
}

} // namespace

TEST_F(SaveNoticeStripTest, ShownOverNoControlUntilTappedInTheMenuAndTheLevel) {
    // A pipe where the save should be: the store plays from memory and says so.
    const std::string save = (dir_ / "save.db").string();
    ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    std::string message;
    ASSERT_FALSE(PrefStore::open(save, message));
    PrefStore::setInt(SaveKeys::Tutorial, 1);
    PrefStore::setInt(SaveKeys::Mode, 0);
    PrefStore::setInt(SaveKeys::Level, 1);
    PrefStore::setString(SaveKeys::PlayerCar, "Moto1");

    for (int scene : {1, 2}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ASSERT_TRUE(engine_->loadScene(scene));
        frames(90);
        GameObject* s = strip();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->activeInHierarchy());
        const Text* text = findByPath("NoticeCanvas/SaveNotice/Text")->getComponent<Text>();
        EXPECT_NE(text->text.find("not being saved"), std::string::npos) << text->text;
        for (glm::ivec2 size : {glm::ivec2{800, 600}, glm::ivec2{1280, 720}, glm::ivec2{1920, 1080},
                                glm::ivec2{1024, 768}, glm::ivec2{1600, 900}})
            EXPECT_EQ(coveredControls(*s, size), std::vector<std::string>{}) << size.x << "x" << size.y;
    }

    // Tapped away, it stays away in the next scene.
    strip()->getComponent<Button>()->onClick.invoke();
    EXPECT_FALSE(strip()->activeSelf());
    ASSERT_TRUE(engine_->loadScene(1));
    frames(30);
    EXPECT_FALSE(strip()->activeSelf());
}

TEST_F(SaveNoticeStripTest, ANewNoticeComesBackAfterAnEarlierOneWasTappedAway) {
    const std::string save = (dir_ / "save.db").string();
    std::string message;
    ASSERT_TRUE(PrefStore::open(save, message));
    ASSERT_TRUE(engine_->loadScene(1));
    frames(10);
    EXPECT_FALSE(strip()->activeSelf()); // saving works: nothing to say

    // Another program locks the save: saving pauses, the player is told.
    sqlite3* other = nullptr;
    sqlite3_open(save.c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    PrefStore::setInt("Currency", 5);
    frames(2);
    ASSERT_TRUE(strip()->activeSelf());
    strip()->getComponent<Button>()->onClick.invoke();
    EXPECT_FALSE(strip()->activeSelf());

    // The lock goes: within a second or two the kept write is saved, and the strip says so.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    frames(150);
    EXPECT_EQ(PrefStore::status(), platform::PrefStatus::Saving);
    ASSERT_TRUE(strip()->activeSelf());
    EXPECT_NE(
        findByPath("NoticeCanvas/SaveNotice/Text")->getComponent<Text>()->text.find("Saving works again"),
        std::string::npos);
}
