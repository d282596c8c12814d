// The prop palette of the level files: bad prop fields are named like every other field,
// the shipped levels use every prop, and in the real level scene each level starts with its
// start left of its finish, its gates bound to the player's bike and its theme's music.
#include "content/levels/level_file.h"
#include "content/props/prop_kinds.h"
#include "content/scenes/level_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/game_audio_manager.h"
#include "game/level/game_manager2.h"
#include "game/level/player_check_points.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

// Wraps prop objects in a level that is otherwise valid. The ground takes objects[0], so the first
// object passed in is reported as objects[1]. It runs from -10 to 100, under both the start at 0
// and the finish at 90, so a check of those two cannot fail first and hide the prop's error.
std::string level(const std::string& objects) {
    return R"({"name": "x", "start": [0, 0], "finish": [90, 0], "objects": [
        {"type": "ground", "from": -10, "to": 100}, )" +
           objects + "]}";
}

TEST(PropFields, ABadPropFieldIsNamedWithItsFileObjectAndField) {
    // Each row breaks one rule of one prop, often just past its edge: the parking from 30 to 31 is
    // 1 long where 2 are needed, and the rampDown trigger at 50 lies right of its x at 40.
    const struct {
        std::string objects;
        const char* message;
    } cases[] = {
        {R"({"type": "planks", "name": "Bridge", "from": 10, "to": 5})",
         "03.json: objects[1] (planks \"Bridge\"): field 'to': must be greater than 'from'"},
        {R"({"type": "planks", "from": 10, "to": 20, "legs": 4})",
         "03.json: objects[1] (planks): field 'legs': unknown field"},
        {R"({"type": "fuel", "at": [1]})", "03.json: objects[1] (fuel): field 'at': expected [x, y] numbers"},
        {R"({"type": "rampDown", "x": 40, "trigger": 50})",
         "03.json: objects[1] (rampDown): field 'trigger': must lie left of 'x'"},
        {R"({"type": "rampRotate", "x": 40, "angle": 60})",
         "03.json: objects[1] (rampRotate): field 'angle': expected more than 0 and at most 30 degrees"},
        {R"({"type": "container", "x": "far"})",
         "03.json: objects[1] (container): field 'x': expected a number, got string"},
        {R"({"type": "containerUp", "plate": 50, "x": 40})",
         "03.json: objects[1] (containerUp): field 'plate': must lie left of 'x'"},
        {R"({"type": "barrier", "x": 30, "height": 1.5})",
         "03.json: objects[1] (barrier): field 'height': more than 0.4 cannot be ridden over"},
        {R"({"type": "opponent", "start": [0, 0], "finish": -5})",
         "03.json: objects[1] (opponent): field 'finish': must lie right of 'start'"},
        {R"({"type": "parking", "from": 30, "to": 31})",
         "03.json: objects[1] (parking): field 'to': must lie at least 2 right of 'from'"},
        {R"({"type": "platform", "x": 30, "radius": -1})",
         "03.json: objects[1] (platform): field 'radius': must be greater than 0"},
        {R"({"type": "trampoline", "x": 30})",
         "03.json: objects[1] (trampoline): field 'type': unknown type"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(levels::parseLevel(level(c.objects), "03.json", error)) << c.objects;
        // A search, so the expected words may be only the start of the message; the trampoline row
        // stops before the type's name.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    std::string error;
    // The theme belongs to the level and not to an object, so the helper above has no place for it
    // and the text is written out in full.
    auto bad = levels::parseLevel(R"({"name": "x", "start": [0, 0], "finish": [9, 0], "theme": "moon",
        "objects": [{"type": "ground", "from": -1, "to": 10}]})",
                                  "03.json", error);
    EXPECT_FALSE(bad);
    EXPECT_NE(error.find("field 'theme': expected one of default, sky, city"), std::string::npos) << error;
}

TEST(ShippedProps, EveryModeHasThreeLevelsAndTogetherTheyUseEveryProp) {
    // Gathered over all three modes before it is checked: a single mode need not use every prop.
    std::set<std::string> used;
    // Indexed by mode, which is also the folder's name: files in folder 1 must have the theme
    // "sky".
    const char* themes[] = {"default", "sky", "city"};
    for (int mode = 0; mode < 3; ++mode) {
        std::vector<std::string> errors;
        const auto list = levels::loadMode(levels::levelsFolder() + "/" + std::to_string(mode), errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_GE(list.size(), 3u) << "mode " << mode;
        for (const auto& l : list) {
            EXPECT_EQ(l.theme, themes[mode]) << l.file;
            EXPECT_LT(l.start.x, l.finish.x) << l.file;
            for (const auto& p : l.pieces)
                if (p.kind == levels::Piece::Kind::Prop) used.insert(p.propType);
        }
    }
    // Goes through the registered names, not a list kept here, so a newly added prop type fails
    // this test until a shipped level uses it.
    for (const auto& type : props::typeNames())
        EXPECT_TRUE(used.count(type)) << "no shipped level uses '" << type << "'";
}

// Keeps preferences and analytics in memory, so the tests neither read nor change saved progress
// on the machine.
class ShippedLevelScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PrefStore::openInMemory();
        platform::Analytics::openInMemory();
        Input::reset();
        Log::clear();
    }
    // Runs after the test body, so an Engine that is local to the test is already destroyed when
    // the stores close.
    void TearDown() override {
        platform::Analytics::close();
        platform::PrefStore::close();
    }
};

TEST_F(ShippedLevelScene, EachLevelStartsLeftOfItsFinishWithItsGatesAndMusic) {
    const char* music[] = {"music_level", "music_sky", "music_city"};
    for (int mode = 0; mode < 3; ++mode) {
        std::vector<std::string> errors;
        const auto list = levels::loadMode(levels::levelsFolder() + "/" + std::to_string(mode), errors);
        // Saved level numbers start at 1 while the list starts at 0, hence l - 1 when the file is
        // looked up.
        for (std::size_t l = 1; l <= list.size(); ++l) {
            SCOPED_TRACE(list[l - 1].file);
            // The scene picks its mode, level and bike from these keys, so they have to be set
            // before loadScene.
            platform::PrefStore::setInt(SaveKeys::Mode, mode);
            platform::PrefStore::setInt(SaveKeys::Level, int(l));
            platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto1");
            // Made anew in each pass and destroyed at its end, so one level's objects are gone
            // before the next is loaded.
            Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
            engine.loadScene(scenes::kLevel);
            for (int f = 0; f < 3; ++f)
                engine.frame();
            GameManager2* gm = GameManager2::Instance.get();
            ASSERT_TRUE(gm);
            ASSERT_TRUE(gm->activeBike);
            // The bike hangs under the root of the chosen level, so its parent leads to that
            // level's own start, finish and gates without knowing the root's name.
            Transform* root = gm->activeBike->transform().parent();
            ASSERT_TRUE(root);
            Transform* start = root->find("BikePOs");
            Transform* finish = root->find("Finish");
            ASSERT_TRUE(start && finish);
            EXPECT_LT(start->position().x, finish->position().x);

            auto* gates = gm->activeBike->getComponentInChildren<PlayerCheckPoints>();
            ASSERT_TRUE(gates);
            Transform* cps = root->find("CheckPoints");
            // A level may have no gates at all; the bike must then count 0 of them.
            EXPECT_EQ(gates->TotalCheckPoints, cps ? int(cps->childCount()) : 0);
            if (cps && cps->childCount() > 0) {
                EXPECT_EQ(gates->i, 0);
                EXPECT_TRUE(cps->child(0)->gameObject().activeSelf());
                // Starts at 1 because gate 0 is the one that must be active. The others have to be
                // off at the start.
                for (std::size_t g = 1; g < cps->childCount(); ++g)
                    EXPECT_FALSE(cps->child(g)->gameObject().activeSelf());
            }
            ASSERT_TRUE(Game_AudioManager::Instance);
            ASSERT_TRUE(Game_AudioManager::Instance->soundsAudio);
            EXPECT_TRUE(Game_AudioManager::Instance->soundsAudio->isPlaying());
            ASSERT_TRUE(Game_AudioManager::Instance->gameMusic);
            EXPECT_EQ(Game_AudioManager::Instance->gameMusic->name(), music[mode]);
            // The log is cleared in SetUp, once for the whole test and not per level, so after a
            // failure look at the first level traced.
            EXPECT_EQ(Log::errorCount(), 0u);
        }
    }
}

} // namespace

namespace {

// The rival of "Rival in the Clouds" rides the level on its own and wins when the player
// stays put; its panel shows and the player's bike stops taking input.
TEST_F(ShippedLevelScene, TheRivalWinsAgainstAPlayerWhoStaysAtTheStart) {
    // Mode 1 with level 3 is the root called SkyLevel03 in the paths below; change these together.
    platform::PrefStore::setInt(SaveKeys::Mode, 1);
    platform::PrefStore::setInt(SaveKeys::Level, 3);
    platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto1");
    // No autopilot is added and the input was reset in SetUp, so nothing drives the player's bike.
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    engine.loadScene(scenes::kLevel);
    GameObject* panel = nullptr;
    // At most 3600 frames of 1/60 s, which is 60 s of riding. The loop ends early once the panel
    // is active, and a missing panel counts as not yet shown.
    for (int f = 0; f < 60 * 60 && !(panel && panel->activeSelf()); ++f) {
        engine.frame();
        panel = findByPath("SkyLevel03/PropHud/RivalWonPanel");
    }
    // Kept apart from the next check so that a missing panel is told from one that never opened,
    // and is not dereferenced.
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(Log::contains("faillllllllll"));
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    // The transform is taken only if the object was found, so a wrong path fails at the assert
    // below instead of crashing. The finish should be inactive by now, so this also relies on
    // findByPath finding inactive objects.
    Transform* finish =
        findByPath("SkyLevel03/Finish") ? &findByPath("SkyLevel03/Finish")->transform() : nullptr;
    ASSERT_TRUE(finish);
    EXPECT_FALSE(finish->gameObject().activeSelf()) << "the player's finish no longer counts";
}

} // namespace
