#pragma once
// A headless engine with one canvas and an event system, and input fed at the start of a
// frame (after the engine has cleared last frame's edges), the way the SDL backend does it.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace uitest {

using namespace engine;

struct Feeder : Subsystem {
    std::vector<std::function<void()>> queue;
    void frameBegin() override {
        if (queue.empty()) return;
        auto f = std::move(queue.front());
        queue.erase(queue.begin());
        f();
    }
};

class UiFixture : public ::testing::Test {
public:
    Engine engine{std::make_unique<HeadlessBackend>(0.05)};
    Feeder* feeder = nullptr;
    GameObject* canvas = nullptr;
    GameObject* events = nullptr;

    void SetUp() override {
        Input::reset();
        Input::setTouchScreenPresent(false);
        auto f = std::make_unique<Feeder>();
        feeder = f.get();
        engine.addSubsystem(std::move(f));
        canvas = &createObject("Canvas");
        canvas->addComponent<Canvas>();
        events = &createObject("EventSystem");
        events->addComponent<EventSystem>();
    }
    void TearDown() override { Input::reset(); }

    // A box centred at `pos` (reference units from the canvas centre) with an image.
    GameObject& box(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& go = createObject(name, &(parent ? parent : canvas)->transform());
        go.addComponent<RectTransform>().at({0.5f, 0.5f}, pos, size);
        go.addComponent<Image>();
        return go;
    }
    // Runs one frame whose input is set by `feed` at the frame's start.
    void frame(std::function<void()> feed = nullptr) {
        if (feed)
            feeder->queue.push_back(std::move(feed));
        else
            feeder->queue.push_back([] {});
        engine.frame();
    }
    // Pixels of a reference point at 1280x720 (the canvas centre is 640, 360).
    static glm::vec2 px(glm::vec2 ref) { return ref + glm::vec2(640, 360); }
    void touch(int finger, glm::vec2 pixels, TouchPhase phase) {
        std::vector<Touch> list = Input::touches();
        bool found = false;
        for (auto& t : list)
            if (t.fingerId == finger) {
                t.deltaPosition = pixels - t.position;
                t.position = pixels;
                t.phase = phase;
                found = true;
            }
        if (!found) list.push_back({finger, pixels, {0, 0}, phase});
        Input::setTouches(list);
    }
    void tap(glm::vec2 pixels, int finger = 0) {
        frame([=, this] { touch(finger, pixels, TouchPhase::Began); });
        frame([=, this] { touch(finger, pixels, TouchPhase::Ended); });
    }
};

} // namespace uitest
