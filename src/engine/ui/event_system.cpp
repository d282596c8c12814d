/*
 * Turns pointer, touch, keyboard and gamepad input into calls on widgets. Once a frame the current
 * event system collects the canvas nodes into one list and runs touches, then the mouse, then
 * hover, then navigation against it. A press is kept in presses_ under its pointer id with the
 * widget it landed on, so moves and the release go to that widget wherever the pointer is by then.
 * pressCount tells a widget how many pointers hold it; the release, swallow, vanish and disable
 * paths each lower it again. click() bypasses presses_ but applies the same hit test before it
 * calls the widget's handlers.
 */
#include "engine/ui/event_system.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen_covers.h"
#include "engine/ui/text.h"

#include <cmath>
#include <limits>
#include <optional>

namespace engine {
namespace {

// The result points into `nodes`, so it is good only while that vector lives unchanged. Null means
// the object has no node in this collection.
const UiNode* nodeFor(const std::vector<UiNode>& nodes, const GameObject* go) {
    for (const auto& n : nodes)
        if (n.object == go) return &n;
    return nullptr;
}

std::string quoted(const GameObject& go) {
    return "\"" + go.path() + "\"";
}

// The name of the cover (a banner) at a pixel, if one is there.
std::optional<std::string> coverAt(glm::vec2 pos) {
    // Edges count as covered. The covers are asked for at the drawable size, so `pos` has to be in
    // drawable pixels too.
    for (const ScreenCover& c : ScreenCovers::at(UiLayout::drawableSize()))
        if (pos.x >= c.min.x && pos.x <= c.max.x && pos.y >= c.min.y && pos.y <= c.max.y) return c.name;
    return std::nullopt;
}

} // namespace

EventSystem* EventSystem::current() {
    return Engine::exists() ? findObjectOfType<EventSystem>() : nullptr;
}

bool EventSystem::pointerBlocked() {
    if (!Engine::exists()) return false;
    for (const PointerBlocker* b : Engine::current().subsystems<PointerBlocker>())
        if (b->pointerBlocked()) return true;
    return false;
}

int EventSystem::raycast(const std::vector<UiNode>& nodes, glm::vec2 pos) {
    // Nodes come in draw order, so walking from the back finds the top-most first. The index is
    // signed so the loop can step below 0 and end.
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes[std::size_t(i)];
        if (!n.blocksRaycasts || !n.contains(pos)) continue;
        // One enabled raycast target is enough to catch the pointer; a node with none lets it
        // through to whatever is drawn beneath.
        for (auto* g : n.object->getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget) return i;
    }
    return -1;
}

Selectable* EventSystem::handlerAt(const std::vector<UiNode>& nodes, glm::vec2 pos, const UiNode** node) {
    const int hit = raycast(nodes, pos);
    if (hit < 0) return nullptr;
    // The walk starts at the hit object itself, so a press on a label reaches the button above it.
    // Disabled widgets are passed over, but a non-interactable one is still returned, which is how
    // it swallows the press.
    for (Transform* t = &nodes[std::size_t(hit)].object->transform(); t; t = t->parent()) {
        for (auto* s : t->gameObject().getComponents<Selectable>()) {
            if (!s->enabled()) continue;
            // This can set null while a widget is still returned, when the widget's object has no
            // node of its own; pointerBegan tests both.
            if (node) *node = nodeFor(nodes, &t->gameObject());
            return s;
        }
    }
    return nullptr;
}

void EventSystem::setSelected(Selectable* s) {
    // Clearing the old flag before setting the new one lets the same widget be selected again and
    // end up with its flag on.
    if (selected_) selected_->selected = false;
    selected_ = s;
    if (s) s->selected = true;
}

void EventSystem::pointerBegan(int id, glm::vec2 pos, const std::vector<UiNode>& nodes) {
    const UiNode* node = nullptr;
    Selectable* s = handlerAt(nodes, pos, &node);
    // Recorded before the early returns, so even a press that hit nothing has an entry. Press on
    // empty space and release over a button: pointerEnded finds the empty target and stops,
    // instead of taking the release for a press it never saw.
    presses_[id] = {};
    // A banner takes the taps that land on it; the widget under it never hears them.
    if (coverAt(pos)) return;
    if (!s || !node || !s->isInteractable()) return;
    presses_[id].target = s;
    ++s->pressCount;
    s->pointerDown(id, pos, *node);
}

void EventSystem::pointerMoved(int id, glm::vec2 pos, const std::vector<UiNode>& nodes) {
    auto it = presses_.find(id);
    if (it == presses_.end() || !it->second.target) return;
    Selectable* s = it->second.target.get();
    // The widget gets its drag even when the pointer has left its bounds, but with this frame's
    // node, since it may have moved since the press.
    if (const UiNode* node = nodeFor(nodes, &s->gameObject())) s->pointerDrag(id, pos, *node);
}

void EventSystem::pointerEnded(int id, glm::vec2 pos, bool canceled, const std::vector<UiNode>& nodes) {
    auto it = presses_.find(id);
    if (it == presses_.end()) {
        // Down and up inside one frame: the press was never seen, so route it now.
        pointerBegan(id, pos, nodes);
        it = presses_.find(id);
    }
    // Copied out because the erase below ends the life of the entry.
    Ref<Selectable> target = it->second.target;
    presses_.erase(it);
    if (!target) return;
    Selectable* s = target.get();
    // Lowered before the node lookup, so a widget that left the canvas while held does not stay
    // counted as pressed.
    if (s->pressCount > 0) --s->pressCount;
    const UiNode* node = nodeFor(nodes, &s->gameObject());
    if (!node) return;
    // A cancelled pointer still ends its press with pointerUp; only the click is withheld.
    s->pointerUp(id, pos, *node);
    // A click needs the release over the same widget, still interactable.
    if (!canceled && handlerAt(nodes, pos) == s && s->isInteractable()) s->pointerClick(pos, *node);
}

// Presses seen while blocked are kept with no target, so their release clicks nothing.
void EventSystem::swallowPointers() {
    for (auto& [id, press] : presses_) {
        if (press.target && press.target->pressCount > 0) --press.target->pressCount;
        press.target = nullptr;
    }
    for (const Touch& t : Input::touches()) {
        // A finger that lands while blocked gets an entry without a target. If the blocker goes
        // away before the finger lifts, pointerEnded finds that entry and clicks nothing.
        if (t.phase == TouchPhase::Began) presses_[t.fingerId] = {};
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) presses_.erase(t.fingerId);
    }
    if (!Input::mouseActsAsTouch()) {
        if (Input::getMouseButtonDown(0)) presses_[-1] = {};
        if (Input::getMouseButtonUp(0)) presses_.erase(-1);
    }
}

void EventSystem::onUpdate() {
    if (current() != this) return; // one event system routes at a time
    // The early return also skips hover and navigation, so keys and gamepad move nothing while the
    // pointer is blocked.
    if (pointerBlocked()) {
        swallowPointers();
        return;
    }
    // One snapshot serves the whole frame; the node pointers handed around below, including those
    // in navigate, point into it.
    const auto nodes = UiLayout::collect(UiLayout::drawableSize());

    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
        case TouchPhase::Began:
            pointerBegan(t.fingerId, t.position, nodes);
            break;
        case TouchPhase::Moved:
            pointerMoved(t.fingerId, t.position, nodes);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            pointerEnded(t.fingerId, t.position, false, nodes);
            break;
        case TouchPhase::Canceled:
            pointerEnded(t.fingerId, t.position, true, nodes);
            break;
        }
    }
    // With a real touch screen the mouse is a separate pointer; otherwise it already came
    // through the touch list as finger 0.
    if (!Input::mouseActsAsTouch()) {
        constexpr int mouseId = -1;
        const glm::vec2 m = Input::mousePosition();
        if (Input::getMouseButtonDown(0))
            pointerBegan(mouseId, m, nodes);
        else if (Input::getMouseButton(0))
            pointerMoved(mouseId, m, nodes);
        // Not an else branch: a button that goes down and up within one frame runs pointerBegan
        // and then pointerEnded.
        if (Input::getMouseButtonUp(0)) pointerEnded(mouseId, m, false, nodes);
    }
    // Pointers that vanished without an end (touch list reset) release their widget.
    for (auto it = presses_.begin(); it != presses_.end();) {
        const int id = it->first;
        // Pointers that ended normally are already erased, so an entry left here must belong to a
        // held mouse button or a finger still in the touch list.
        bool live = id == -1 && Input::getMouseButton(0);
        for (const Touch& t : Input::touches())
            live = live || t.fingerId == id;
        if (!live) {
            if (it->second.target && it->second.target->pressCount > 0) --it->second.target->pressCount;
            it = presses_.erase(it);
        } else {
            ++it;
        }
    }

    // handlerAt does not ask whether the widget is interactable, so a disabled-looking one can be
    // hovered as well.
    Selectable* hover = handlerAt(nodes, Input::mousePosition());
    if (hovered_.get() != hover) {
        if (hovered_) hovered_->hovered = false;
        hovered_ = hover;
    }
    if (hover) hover->hovered = true;

    navigate(nodes);
}

void EventSystem::navigate(const std::vector<UiNode>& nodes) {
    if (Input::capturing()) return;
    const bool shift = Input::getKey("LeftShift") || Input::getKey("RightShift");
    const bool tab = Input::getKeyDown("Tab");
    glm::vec2 dir{0.0f};
    // Later lines overwrite earlier ones, so dir stays a unit step along one axis: up and right in
    // the same frame give {1, 0}.
    if (Input::getKeyDown("UpArrow") || Input::getJoystickButtonDown(11)) dir = {0, 1};
    if (Input::getKeyDown("DownArrow") || Input::getJoystickButtonDown(12)) dir = {0, -1};
    if (Input::getKeyDown("LeftArrow") || Input::getJoystickButtonDown(13)) dir = {-1, 0};
    if (Input::getKeyDown("RightArrow") || Input::getJoystickButtonDown(14)) dir = {1, 0};
    // If a gamepad direction goes down in the same frame as an arrow key, the move counts as the
    // gamepad's and may start navigation.
    const bool fromArrowKey = dir != glm::vec2(0.0f) && !Input::getJoystickButtonDown(11) &&
                              !Input::getJoystickButtonDown(12) && !Input::getJoystickButtonDown(13) &&
                              !Input::getJoystickButtonDown(14);
    const bool submitPressed =
        Input::getKeyDown("Return") || Input::getKeyDown("KeypadEnter") || Input::getJoystickButtonDown(0);
    if (!tab && dir == glm::vec2(0.0f) && !submitPressed) return;

    // Candidates in draw order.
    std::vector<std::pair<Selectable*, const UiNode*>> cands;
    for (const auto& n : nodes)
        for (auto* s : n.object->getComponents<Selectable>())
            if (s->enabled() && s->navigable && s->isInteractable() && n.interactable)
                cands.push_back({s, &n});
    Selectable* cur = selected_.get();
    const UiNode* curNode = nullptr;
    for (auto& [s, n] : cands)
        if (s == cur) curNode = n;
    // A selection that is gone, hidden or no longer interactable is dropped. Past this block cur
    // is non-null and known to be in cands.
    if (!curNode) {
        if (cur) setSelected(nullptr);
        // Submit with nothing selected does nothing, rather than selecting and firing the first
        // widget.
        if (cands.empty() || submitPressed) return;
        if (fromArrowKey && !arrowsStartNavigation) return;
        setSelected(cands.front().first);
        return;
    }
    if (submitPressed) {
        cur->submit();
        return;
    }
    if (tab) {
        std::size_t i = 0;
        // Needs no bounds test, because curNode was found by matching cur in cands.
        while (cands[i].first != cur)
            ++i;
        // Adding n - 1 steps back without going below zero. With 4 candidates, Shift+Tab from 0
        // gives 3 % 4 = 3, and Tab from 3 gives 4 % 4 = 0.
        const std::size_t n = cands.size();
        setSelected(cands[(i + (shift ? n - 1 : 1)) % n].first);
        return;
    }
    // A sideways step is offered to the selected widget first; if it uses the step to change its
    // value, the selection stays put.
    if (dir.y == 0 && cur->moveValue(int(dir.x))) return;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (auto& [s, n] : cands) {
        if (s == cur) continue;
        const glm::vec2 d = n->center() - curNode->center();
        const float along = glm::dot(d, dir);
        // Leaves out widgets behind the current one or level with it, within one pixel.
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double, which favours widgets in line with the move. Going
        // right, one at (100, 0) scores 100 and beats a nearer one at (60, 30), which scores 60 +
        // 2 * 30 = 120.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) setSelected(best);
}

void EventSystem::onDisable() {
    // Gives back the counts of held widgets before the presses are forgotten. selected_ is left as
    // it is.
    for (auto& [id, p] : presses_)
        if (p.target && p.target->pressCount > 0) --p.target->pressCount;
    presses_.clear();
    if (hovered_) hovered_->hovered = false;
    hovered_.reset();
}

bool EventSystem::click(GameObject& target, std::string& why) {
    EventSystem* es = current();
    if (!es) {
        why = "expected an EventSystem to route the click on " + quoted(target) + ", found none";
        return false;
    }
    if (pointerBlocked()) {
        why = "expected " + quoted(target) + " to be clickable, but an ad covers the screen";
        return false;
    }
    Selectable* s = nullptr;
    // Takes the first enabled widget, as handlerAt does, so the comparison with `h` below is
    // between like choices.
    for (auto* c : target.getComponents<Selectable>())
        if (c->enabled()) s = s ? s : c;
    if (!s) {
        why = "expected a button, slider or dropdown on " + quoted(target) + ", found none";
        return false;
    }
    const auto nodes = UiLayout::collect(UiLayout::drawableSize());
    const UiNode* node = nodeFor(nodes, &target);
    if (!node) {
        why = "expected " + quoted(target) + " on an active canvas, found it outside one";
        return false;
    }
    if (!s->isInteractable()) {
        why = "expected " + quoted(target) + " to be interactable, found it not interactable";
        return false;
    }
    const glm::vec2 at = node->center();
    if (auto cover = coverAt(at)) {
        why = "expected " + quoted(target) + " to be clickable, found it under the " + *cover;
        return false;
    }
    // The index is needed only for the message, to name the object in the way.
    const int hit = raycast(nodes, at);
    Selectable* h = handlerAt(nodes, at);
    if (h != s) {
        why = "expected " + quoted(target) + " to receive the click, found " +
              (hit < 0 ? std::string("nothing catching the pointer there")
                       : "it covered by " + quoted(*nodes[std::size_t(hit)].object));
        return false;
    }
    // Differs from the mouse's -1. The press is not entered in presses_ and pressCount is not
    // touched, since down, up and click all happen here.
    constexpr int scriptPointer = -2;
    s->pointerDown(scriptPointer, at, *node);
    s->pointerUp(scriptPointer, at, *node);
    s->pointerClick(at, *node);
    return true;
}

} // namespace engine
