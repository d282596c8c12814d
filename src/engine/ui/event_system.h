#pragma once
// Routes pointer and touch input to the top-most widget under it, and keyboard or gamepad
// navigation between widgets. A scene without an EventSystem gives its widgets nothing.
//
// Routing: the top-most graphic that catches the pointer (raycast target, in groups that
// block) takes the event; its nearest Selectable up the hierarchy receives it if that widget
// is interactable. A covered widget never receives it; a non-interactable widget swallows it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Something drawn above the UI that takes every pointer (a full-screen ad), offered by a
// subsystem. While it says so no press, release or scripted click reaches a widget, and a
// press that began under it stays swallowed until it is released.
class PointerBlocker {
public:
    virtual ~PointerBlocker() = default;
    virtual bool pointerBlocked() const = 0;
};

class EventSystem : public Cloneable<EventSystem> {
public:
    // Arrow keys start keyboard navigation when nothing is selected; levels that steer with
    // the arrows turn this off (Tab and the gamepad still navigate).
    bool arrowsStartNavigation = true;

    static EventSystem* current();

    // True while a PointerBlocker of the current engine takes every pointer.
    static bool pointerBlocked();

    // The index of the top-most node that catches the pointer at `pos`, or -1.
    static int raycast(const std::vector<UiNode>& nodes, glm::vec2 pos);
    // The widget that would receive a pointer at `pos` (interactable or not), or null.
    static Selectable* handlerAt(const std::vector<UiNode>& nodes, glm::vec2 pos,
                                 const UiNode** node = nullptr);
    // Clicks a widget the way a pointer would at its centre; false with a reason when it
    // cannot be clicked (no event system, not a widget, not interactable, covered).
    static bool click(GameObject& target, std::string& why);

    Selectable* selected() const { return selected_.get(); }
    void setSelected(Selectable* s);

    void onUpdate() override;
    void onDisable() override;
    bool updatesInHeldFrames() const override { return true; } // widgets answer a paused replay

private:
    struct Press {
        Ref<Selectable> target;
    };
    std::map<int, Press> presses_;
    Ref<Selectable> hovered_;
    Ref<Selectable> selected_;
    void pointerBegan(int id, glm::vec2 pos, const std::vector<UiNode>& nodes);
    void pointerMoved(int id, glm::vec2 pos, const std::vector<UiNode>& nodes);
    void pointerEnded(int id, glm::vec2 pos, bool canceled, const std::vector<UiNode>& nodes);
    void navigate(const std::vector<UiNode>& nodes);
    void swallowPointers();
};

} // namespace engine
