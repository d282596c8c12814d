/*
 * Checks collected UI nodes for widgets and texts that lie under a cover, and for texts that run
 * into each other. Rectangles are compared in the nodes' own screen space, and texts by the boxes
 * of their inked lines, not by their node's rectangle. overlayCovers() produces covers that
 * remember their canvas, and the two cover checks use it to spare whatever belongs to that same
 * canvas.
 */
#include "engine/ui/layout_checks.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

#include <map>

namespace engine {
namespace {

bool takesClicks(const UiNode& n) {
    if (!n.interactable || !n.blocksRaycasts) return false;
    for (auto* s : n.object->getComponents<Selectable>())
        if (s->enabled() && s->isInteractable()) return true;
    return false;
}

// The child of a root canvas that holds `go` (the canvas itself for the canvas).
const GameObject* panelOf(const GameObject& go) {
    // Climbs until the parent is an outermost canvas: for Canvas/Shop/Row/Label the answer is
    // Shop. A nested canvas does not stop the climb, and without a canvas the top object is
    // returned.
    const GameObject* at = &go;
    while (Transform* p = at->transform().parent()) {
        const GameObject& parent = p->gameObject();
        if (parent.getComponent<Canvas>() &&
            !(parent.transform().parent() &&
              parent.transform().parent()->gameObject().getComponentInParent<Canvas>()))
            return at;
        at = &parent;
    }
    return at;
}

// The object is borrowed from the node, so an entry must not outlive the scene objects it was made
// from.
struct Inked {
    const GameObject* object;
    std::vector<ScreenRect> lines;
};

// Every visible text with the boxes of its inked lines.
std::vector<Inked> inkedTexts(const std::vector<UiNode>& nodes) {
    std::vector<Inked> out;
    for (const UiNode& n : nodes) {
        if (n.alpha <= 0.0f) continue;
        for (auto* t : n.object->getComponents<Text>()) {
            // Colour and tint multiply, so either one at zero alpha hides the text.
            if (!t->enabled() || t->color.a * t->tint.a <= 0.0f) continue;
            auto lines = textLineBoxes(*t, n);
            // Texts without ink are left out, so an entry has at least one line box.
            if (!lines.empty()) out.push_back({n.object, std::move(lines)});
        }
    }
    return out;
}

// The root canvas object that holds `go`.
const GameObject* rootCanvasOf(const GameObject& go) {
    const GameObject* root = nullptr;
    // Goes on to the top of the hierarchy instead of stopping at the first canvas, so the
    // outermost one wins.
    for (const GameObject* at = &go; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        if (at->getComponent<Canvas>()) root = at;
    return root;
}

} // namespace

std::vector<ScreenCover> overlayCovers(const std::vector<UiNode>& nodes) {
    std::vector<ScreenCover> out;
    for (const UiNode& n : nodes) {
        Transform* parent = n.object->transform().parent();
        if (!parent || parent->parent()) continue; // children of a root only
        const auto* canvas = parent->gameObject().getComponent<Canvas>();
        if (canvas && canvas->overlay) out.push_back({n.object->path(), n.min, n.max, &parent->gameObject()});
    }
    return out;
}

bool overlayShown() {
    if (!Engine::exists()) return false;
    for (Canvas* c : Engine::current().activeComponents<Canvas>()) {
        // Works from the live canvases, without collected nodes; one active direct child is
        // enough.
        if (!c->overlay || !c->enabled()) continue;
        for (Transform* child : c->gameObject().transform().children())
            if (child->gameObject().activeSelf()) return true;
    }
    return false;
}

std::vector<CoveredWidget> coveredWidgets(const std::vector<UiNode>& nodes,
                                          const std::vector<ScreenCover>& covers) {
    std::vector<CoveredWidget> out;
    if (covers.empty()) return out;
    for (const UiNode& n : nodes) {
        if (!takesClicks(n)) continue;
        const ScreenRect r{n.min, n.max};
        // A cover without a canvas applies to all widgets. The first cover that meets a widget
        // ends the search, so a widget is listed once.
        for (const ScreenCover& c : covers)
            if (r.meets(c.min, c.max) && (!c.canvas || rootCanvasOf(*n.object) != c.canvas)) {
                out.push_back({n.object->path(), c.name, r});
                break;
            }
    }
    return out;
}

std::vector<TextClash> overlappingTexts(const std::vector<UiNode>& nodes) {
    // Only texts of the same panel are compared with each other. The map is ordered by address, so
    // the order of panels in the result can differ between runs.
    std::map<const GameObject*, std::vector<Inked>> byPanel;
    for (Inked& t : inkedTexts(nodes))
        byPanel[panelOf(*t.object)].push_back(std::move(t));
    std::vector<TextClash> out;
    for (const auto& [panel, texts] : byPanel)
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                bool clash = false;
                // One box is shrunk by a pixel on each side so that lines which merely touch do
                // not clash: one from 10 to 30 becomes 11 to 29 and misses a neighbour starting at
                // 30.
                for (const ScreenRect& a : texts[i].lines)
                    for (const ScreenRect& b : texts[j].lines)
                        clash = clash || ScreenRect{a.min + 1.0f, a.max - 1.0f}.meets(b.min, b.max);
                if (clash) out.push_back({texts[i].object->path(), texts[j].object->path()});
            }
    return out;
}

std::vector<TextClash> coveredTexts(const std::vector<UiNode>& nodes,
                                    const std::vector<ScreenCover>& covers) {
    std::vector<TextClash> out;
    if (covers.empty()) return out;
    for (const Inked& t : inkedTexts(nodes))
        for (const ScreenCover& c : covers) {
            // An overlay's own texts are drawn with it, not hidden by it.
            if (c.canvas && rootCanvasOf(*t.object) == c.canvas) continue;
            bool hidden = false;
            for (const ScreenRect& line : t.lines)
                hidden = hidden || ScreenRect{line.min + 1.0f, line.max - 1.0f}.meets(c.min, c.max);
            // Reports the first cover found over any line of the text, once per text.
            if (hidden) {
                out.push_back({t.object->path(), c.name});
                break;
            }
        }
    return out;
}

} // namespace engine
