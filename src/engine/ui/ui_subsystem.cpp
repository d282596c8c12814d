// The UI's part of every engine: the canvases are drawn over the frame (an overlay pass
// under the ads), and scenario scripts click widgets and read their texts through it.
#include "engine/core/engine.h"
#include "engine/render/render_hooks.h"
#include "engine/script/scenario.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"

#include <memory>

namespace engine {
namespace {

class UiSubsystem : public Subsystem, public OverlayPass, public ScenarioWidgets {
public:
    int overlayOrder() const override { return 100; }
    void drawOverlay(glm::ivec2 drawable) override { drawUi(drawable); }

    bool click(GameObject& target, std::string& why) override { return EventSystem::click(target, why); }
    std::optional<std::string> textOf(GameObject& go) override {
        if (auto* t = go.getComponent<Text>()) return t->text;
        if (auto* t = go.getComponentInChildren<Text>(true)) return t->text;
        return std::nullopt;
    }
};

const SubsystemRegistration registration{"ui", SubsystemOrder::Ui,
                                         [](Engine&) { return std::make_unique<UiSubsystem>(); }};

} // namespace
} // namespace engine
