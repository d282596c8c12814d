#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        Input::resetBindingsToDefault();
        Input::setTouchScreenPresent(false);
    }
    void TearDown() override {
        Input::reset();
        Input::resetBindingsToDefault();
    }
};

struct AxisCase {
    std::vector<std::string> held;
    const char* axis;
    float expected;
};

TEST_F(InputTest, AxesFromKeysAreRaw) {
    const AxisCase cases[] = {
        {{}, "Horizontal", 0},
        {{"RightArrow"}, "Horizontal", 1},
        {{"LeftArrow"}, "Horizontal", -1},
        {{"A"}, "Horizontal", -1},
        {{"D"}, "Horizontal", 1},
        {{"LeftArrow", "RightArrow"}, "Horizontal", 0},
        {{"LeftArrow", "A"}, "Horizontal", -1}, // two bindings of one side do not add up past -1
        {{"UpArrow"}, "Vertical", 1},
        {{"S"}, "Vertical", -1},
        {{"Space"}, "Fire1", 1},
        {{"Space"}, "Horizontal", 0},
    };
    for (const auto& c : cases) {
        Input::reset();
        for (const auto& k : c.held)
            Input::setKey(k, true);
        // No smoothing: the full value on the first frame and every frame after.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(Input::getAxisRaw(c.axis), c.expected) << c.axis << " frame " << frame;
            EXPECT_EQ(Input::getAxis(c.axis), c.expected);
            Input::beginFrame();
        }
    }
}

TEST_F(InputTest, KeyIsDownAndUpForExactlyOneFrame) {
    Input::beginFrame();
    Input::setKey("R", true);
    EXPECT_TRUE(Input::getKeyDown("R"));
    EXPECT_TRUE(Input::getKey("R"));
    Input::setKey("R", true); // a repeat is no new press
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown("R"));
    EXPECT_TRUE(Input::getKey("R"));
    Input::setKey("R", false);
    EXPECT_TRUE(Input::getKeyUp("R"));
    EXPECT_FALSE(Input::getKey("R"));
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyUp("R"));

    Input::setJoystickButton(2, true);
    EXPECT_TRUE(Input::getJoystickButtonDown(2));
    Input::beginFrame();
    EXPECT_FALSE(Input::getJoystickButtonDown(2));
    EXPECT_TRUE(Input::getJoystickButton(2));
}

TEST_F(InputTest, TouchesKeepFingerIdsAndPhases) {
    Input::setTouches({{0, {10, 10}, {0, 0}, TouchPhase::Began}, {1, {50, 50}, {0, 0}, TouchPhase::Began}});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[1].fingerId, 1);
    Input::beginFrame();
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);
    auto list = Input::touches();
    list[0].phase = TouchPhase::Ended;
    Input::setTouches(list);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, 1);
}

TEST_F(InputTest, MouseIsFingerZeroOnlyWithoutATouchScreen) {
    Input::setMousePosition({100, 200});
    Input::setMouseButton(0, true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, 0);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    Input::beginFrame();
    Input::setMousePosition({110, 190});
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touches()[0].deltaPosition, glm::vec2(10, -10));
    Input::setMouseButton(0, false);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::setMouseButton(1, true); // other buttons are no finger
    EXPECT_EQ(Input::touchCount(), 0);

    Input::setTouchScreenPresent(true);
    Input::setMouseButton(0, true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::mouseActsAsTouch());
}

TEST_F(InputTest, BindingsTableOverridesOnlyTheAxesItNames) {
    std::string error;
    ASSERT_TRUE(Input::loadBindings(R"({"axes": {"Fire1": {"keys": [["", "J"]]}}})", "user", error)) << error;
    Input::setKey("Space", true);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 0.0f);
    Input::setKey("J", true);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 1.0f);
    Input::setKey("D", true);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f); // untouched axis keeps its keys
    bool fireHasPad = false;
    for (const auto& g : Input::gamepadBindings())
        fireHasPad = fireHasPad || g.axis == "Fire1";
    EXPECT_FALSE(fireHasPad);
}

TEST_F(InputTest, MalformedBindingsAreRefusedWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not a JSON object"},
        {R"({"axes": []})", "\"axes\" must be an object"},
        {R"({"axes": {"Fire1": {"keys": [["Space"]]}}})", "each key binding"},
        {R"({"axes": {"Fire1": {"gamepad": {"stick": 3}}}})", "\"stick\" must be a string"},
        {R"({"deadZone": 2})", "deadZone"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Input::loadBindings(text, "config.json", error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(error.rfind("config.json: ", 0), 0u) << error;
    }
    Input::setKey("Space", true);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 1.0f); // nothing changed
}

TEST_F(InputTest, ShippedTableAndUserConfigFileLoad) {
    EXPECT_TRUE(loadBindingsFile(FLIP_SOURCE_DIR "/content/input/bindings.json", false));
    const auto dir = std::filesystem::temp_directory_path() / ("flipride_input_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / "config.json")
            << R"({"input": {"axes": {"Horizontal": {"keys": [["J", "L"]]}}}})";
    }
    EXPECT_TRUE(loadBindingsFile((dir / "config.json").string(), true));
    Input::setKey("L", true);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    { std::ofstream(dir / "config.json") << "{broken"; }
    Log::clear();
    EXPECT_FALSE(loadBindingsFile((dir / "config.json").string(), true));
    EXPECT_TRUE(Log::contains("using the default controls"));
    EXPECT_FALSE(loadBindingsFile((dir / "absent.json").string(), true));
    std::filesystem::remove_all(dir);
}

TEST_F(InputTest, SdlEventsFeedKeysAndFingers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    handleInputEvent(e);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    e.key.repeat = 1; // repeats are ignored
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    handleInputEvent(e);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(inputKeyName(SDLK_F11), "F11");
    EXPECT_EQ(inputKeyName(SDLK_ESCAPE), "Escape");

    // Fingers get small ids in the order they land, and a lifted id is reused.
    auto finger = [](Uint32 type, SDL_FingerID id) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = 0.5f;
        f.tfinger.y = 0.5f;
        handleInputEvent(f);
    };
    finger(SDL_FINGERDOWN, 9001);
    finger(SDL_FINGERDOWN, 77);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].fingerId, 0);
    EXPECT_EQ(Input::touches()[1].fingerId, 1);
    EXPECT_FALSE(Input::mouseActsAsTouch());
    finger(SDL_FINGERUP, 9001);
    Input::beginFrame();
    finger(SDL_FINGERDOWN, 5);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[1].fingerId, 0);
    EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Began);
}

} // namespace
