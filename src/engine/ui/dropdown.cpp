/*
 * Keeps a selected option and shows the choices as a popup built from ordinary UI objects. show()
 * adds a full-size invisible button and, over it, the list with a button for each option; both sit
 * on the canvas object and not under the dropdown. Picking an option closes the popup and goes
 * through setValue(), while a click beside the list only closes it. hide() removes both objects
 * and may be called when nothing is open.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

int Dropdown::clampIndex(int i) const {
    if (options.empty()) return 0;
    return std::clamp(i, 0, int(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    const int v = clampIndex(index);
    // Compared after clamping: with three options and the last one selected, setValue(5) becomes 2
    // and notifies nobody.
    if (v == value_) return;
    value_ = v;
    refreshCaption();
    onValueChanged.invoke(value_);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshCaption();
}

const std::string& Dropdown::selectedText() const {
    static const std::string none;
    // Clamped again because options may have shrunk since value_ was set. The static string gives
    // the returned reference something lasting to point to.
    return options.empty() ? none : options[std::size_t(clampIndex(value_))];
}

void Dropdown::refreshCaption() {
    if (captionText) captionText->setText(selectedText());
}

void Dropdown::show() {
    if (isExpanded() || !isInteractable() || options.empty()) return;
    Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    UiNode me;
    if (!canvas || !UiLayout::nodeOf(gameObject(), me)) return;
    Transform& root = canvas->gameObject().transform();
    const CanvasFrame area = UiLayout::frame(UiLayout::drawableSize());
    const float s = area.scale;
    const glm::vec2 lo = area.toReference(me.min), hi = area.toReference(me.max);

    // Created ahead of the list so that it comes earlier in draw order and catches only the clicks
    // that miss the list.
    GameObject& blocker = createObject("Blocker", &root);
    blocker.addComponent<RectTransform>().stretch();
    blocker.addComponent<Image>().color = {0, 0, 0, 0};
    // The listeners hold a Ref and test it, since the dropdown may be gone by the time they run.
    Ref<Dropdown> self(this);
    blocker.addComponent<Button>().onClick.addListener([self] {
        if (self) self->hide();
    });
    blocker_ = &blocker;

    // The list hangs under the caption, in canvas reference units.
    GameObject& list = createObject("Dropdown List", &root);
    const float w = (me.max.x - me.min.x) / s;
    // The 8 units are a margin of 4 above and below the rows. With itemHeight 40 and three
    // options, h is 128 and the rows start 4, 44 and 84 below the top.
    const float h = itemHeight * float(options.size()) + 8.0f;
    auto& rt = list.addComponent<RectTransform>();
    // Anchored to the bottom-left corner, the origin of lo and hi, so these can be used as
    // positions directly.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.sizeDelta = {w, h};
    // Under the caption; when the canvas ends first, resting on its bottom edge over the
    // caption (not over whatever is above it, such as the panel's title); above it only when
    // even that does not fit.
    rt.pivot = {0, 0};
    // For h = 128, a caption from 200 to 240 puts the list at 72, one from 100 to 140 at 0, and
    // one from 60 to 100 at 100, above it.
    if (lo.y - h >= 0.0f)
        rt.anchoredPosition = {lo.x, lo.y - h};
    else if (h <= hi.y)
        rt.anchoredPosition = {lo.x, 0.0f};
    else
        rt.anchoredPosition = {lo.x, hi.y};
    auto& bg = list.addComponent<Image>();
    bg.shape = Image::Shape::RoundedRect;
    bg.cornerRadius = 8;
    bg.color = listColor;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = createObject("Item " + std::to_string(i), &list.transform());
        auto& irt = item.addComponent<RectTransform>();
        irt.anchorMin = {0, 1};
        irt.anchorMax = {1, 1};
        irt.pivot = {0.5f, 1};
        irt.anchoredPosition = {0, -4.0f - itemHeight * float(i)};
        irt.sizeDelta = {-8, itemHeight - 4};
        auto& img = item.addComponent<Image>();
        img.shape = Image::Shape::RoundedRect;
        img.cornerRadius = 6;
        img.color = int(i) == value_ ? itemColor * glm::vec4(1.5f, 1.5f, 1.5f, 1) : itemColor;
        const int index = int(i);
        item.addComponent<Button>().onClick.addListener([self, index] {
            if (!self) return;
            // Closed first, so onValueChanged listeners find the dropdown already collapsed.
            self->hide();
            self->setValue(index);
        });
        GameObject& label = createObject("Label", &item.transform());
        label.addComponent<RectTransform>().stretch(10);
        auto& t = label.addComponent<Text>();
        t.text = options[i];
        t.fontSize = std::min(26.0f, itemHeight * 0.55f);
        t.alignment = Text::HAlign::Left;
        t.wrap = false;
    }
    list_ = &list;
}

void Dropdown::hide() {
    if (list_ && !list_->markedForDestroy()) destroy(*list_);
    if (blocker_ && !blocker_->markedForDestroy()) destroy(*blocker_);
    list_.reset();
    blocker_.reset();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    hide(); // also when the dropdown itself is destroyed: the list lives on the canvas root
}

} // namespace engine
