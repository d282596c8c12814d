/*
 * Turns the tree of UI objects into a flat list of pixel rectangles in draw order. collect() picks
 * the root canvases, sorts them and hands their children to layout(), which works in reference
 * units and converts to pixels only when it stores a node. Group opacity and switches pass down
 * through the parent's node. Nothing is cached, so each call sees the current state of the
 * objects.
 */
#include "engine/ui/canvas.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Maps a point of a local layout frame to pixels.
struct Frame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 apply(glm::vec2 p) const { return origin + scale * p; }
};

void layout(GameObject& go, glm::vec2 pmin, glm::vec2 pmax, Frame frame, UiNode inherited,
            std::vector<UiNode>& out) {
    // Returning here drops the whole subtree, which is why testing the object's own flag is
    // enough.
    if (!go.activeSelf() || go.markedForDestroy()) return;
    UiNode node = inherited;
    node.object = &go;
    glm::vec2 lmin = pmin, lmax = pmax;
    Frame own = frame;
    if (auto* rt = go.getComponent<RectTransform>()) {
        const glm::vec2 psize = pmax - pmin;
        const glm::vec2 aMin = pmin + rt->anchorMin * psize;
        const glm::vec2 aMax = pmin + rt->anchorMax * psize;
        // With equal anchors the size is just sizeDelta; with spread anchors sizeDelta is added to
        // the span, so -8 leaves the element 8 units narrower than it.
        const glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
        const glm::vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        lmin = pivotPos - size * rt->pivot;
        lmax = lmin + size;
        // Scale about the pivot: p -> pivot + s * (p - pivot), then the parent frame.
        const glm::vec2 s(go.transform().localScale());
        // With the pivot at 640, scale 2 and an identity parent frame, the origin is 640 - 2 * 640
        // = -640. An edge at 540 lands on 440 and one at 740 on 840, so the pivot stays put.
        own.origin = frame.apply(pivotPos - s * pivotPos);
        own.scale = frame.scale * s;
    }
    if (auto* g = go.getComponent<UiGroup>(); g && g->enabled()) {
        node.alpha *= g->alpha;
        // A child group can switch these off but never back on.
        node.interactable = node.interactable && g->interactable;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }
    const glm::vec2 a = own.apply(lmin), b = own.apply(lmax);
    // A negative scale swaps the corners, so they are put back in order.
    node.min = glm::min(a, b);
    node.max = glm::max(a, b);
    node.scale = std::fabs(own.scale.y);
    out.push_back(node);
    for (auto* child : go.transform().children())
        layout(child->gameObject(), lmin, lmax, own, node, out);
}

} // namespace

float Canvas::scaleFactor(glm::ivec2 d) {
    // The smaller ratio makes the reference area fit: 2560x1080 gives min(2, 1.5) = 1.5. The lower
    // bound keeps collect() from dividing by zero when the drawable is empty.
    return std::max(1e-4f, std::min(float(d.x) / referenceSize.x, float(d.y) / referenceSize.y));
}

glm::ivec2 UiLayout::drawableSize() {
    if (!Engine::exists()) return {1280, 720};
    return Engine::current().backend().drawableSize();
}

std::vector<UiNode> UiLayout::collect(glm::ivec2 drawable) {
    std::vector<UiNode> out;
    if (!Engine::exists()) return out;
    std::vector<Canvas*> roots;
    for (Canvas* c : Engine::current().activeComponents<Canvas>()) {
        GameObject& go = c->gameObject();
        if (go.getComponent<Canvas>() != c || !c->enabled()) continue; // an object's first canvas only
        // A canvas inside another canvas is laid out as part of its parent.
        Transform* p = go.transform().parent();
        if (p && p->gameObject().getComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    const float s = Canvas::scaleFactor(drawable);
    const glm::vec2 size = glm::vec2(drawable) / s;
    for (Canvas* c : roots) {
        Frame f;
        f.scale = glm::vec2(s);
        UiNode root;
        // The canvas itself fills the drawable; its own rect settings do not apply.
        GameObject& go = c->gameObject();
        root.object = &go;
        root.min = {0, 0};
        root.max = glm::vec2(drawable);
        root.scale = s;
        if (auto* g = go.getComponent<UiGroup>(); g && g->enabled()) {
            root.alpha = g->alpha;
            root.interactable = g->interactable;
            root.blocksRaycasts = g->blocksRaycasts;
        }
        out.push_back(root);
        for (auto* child : go.transform().children())
            layout(child->gameObject(), {0, 0}, size, f, root, out);
    }
    return out;
}

// Lays out every canvas to find one node, so avoid calling it for many objects in a row. On false,
// out is unchanged.
bool UiLayout::nodeOf(const GameObject& object, UiNode& out) {
    for (const auto& n : collect(drawableSize()))
        if (n.object == &object) {
            out = n;
            return true;
        }
    return false;
}

} // namespace engine
