/*
 * Builds interface pieces as small object trees under a Transform the caller supplies. element
 * makes the object and its rectangle, box, label and icon put a graphic on such an object, and
 * button, modalPanel and figureRow combine these into larger widgets. The functions keep no state
 * between calls; they hand back references or pointers into the new objects, so callers can adjust
 * a piece or fill in its text later. Buttons also look up the shared Game_AudioManager when
 * clicked.
 */
#include "content/scenes/level_ui.h"

#include "game/level/game_audio_manager.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"

using namespace engine;

namespace levelui {
namespace {

// Height of the top bar of the menu and the level, in reference units.
constexpr float kTopBar = 80.0f;

} // namespace

// The position is an offset from the anchor point on the parent, with y pointing up: anchor {0.5,
// 1} with {0, -36} lies 36 units below the middle of the parent's top edge.
GameObject& element(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
    GameObject& go = createObject(name, &parent);
    go.addComponent<RectTransform>().at(anchor, pos, size);
    return go;
}

// A radius of 0 or less gives square corners. raycastTarget keeps its default, so callers using a
// box as mere decoration switch it off themselves.
Image& box(GameObject& go, glm::vec4 colour, float radius) {
    auto& img = go.addComponent<Image>();
    img.shape = radius > 0.0f ? Image::Shape::RoundedRect : Image::Shape::Rect;
    img.cornerRadius = radius;
    img.color = colour;
    return img;
}

Text& label(GameObject& go, const std::string& text, float size, bool bold, glm::vec4 colour) {
    auto& t = go.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = colour;
    t.effect = Text::Effect::Shadow;
    t.effectSize = 2.0f;
    return t;
}

Text& labelAt(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
              const std::string& text, float fontSize, bool bold, glm::vec4 colour) {
    return label(element(name, parent, anchor, pos, size), text, fontSize, bold, colour);
}

Image& icon(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos, float size,
            Image::Icon which, glm::vec4 colour) {
    auto& img = element(name, parent, anchor, pos, {size, size}).addComponent<Image>();
    img.shape = Image::Shape::Icon;
    img.icon = which;
    img.color = colour;
    // Icons sit on top of buttons and must not take the click meant for the button below.
    img.raycastTarget = false;
    return img;
}

Image& coinIcon(Transform& parent, glm::vec2 anchor, glm::vec2 pos, float size) {
    GameObject& go = element("CoinIcon", parent, anchor, pos, {size, size});
    auto& img = go.addComponent<Image>();
    img.shape = Image::Shape::Circle;
    img.color = colours::gold;
    img.raycastTarget = false;
    GameObject& inner = element("Inner", go.transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.6f, size * 0.6f});
    auto& ii = inner.addComponent<Image>();
    ii.shape = Image::Shape::Circle;
    ii.color = {0.92f, 0.62f, 0.08f, 1.0f};
    ii.raycastTarget = false;
    return img;
}

Button& button(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
               const std::string& caption, glm::vec4 colour, std::function<void()> onClick,
               Image::Icon which) {
    GameObject& go = element(name, parent, anchor, pos, size);
    // Half the height makes fully round ends, but the cap keeps tall buttons as rounded
    // rectangles: a height of 40 gives 20, a height of 96 gives 22 instead of 48.
    auto& img = box(go, colour, std::min(size.y * 0.5f, 22.0f));
    const bool withIcon = which != Image::Icon::None;
    const float iconSize = size.y * 0.5f;
    if (withIcon && caption.empty()) {
        icon("Icon", go.transform(), {0.5f, 0.5f}, {0, 0}, iconSize, which);
    } else {
        if (withIcon) icon("Icon", go.transform(), {0.0f, 0.5f}, {size.y * 0.55f, 0}, iconSize, which);
        GameObject& l = createObject("Label", &go.transform());
        auto& rt = l.addComponent<RectTransform>().stretch(6);
        if (withIcon) {
            // Moving the centre right by 0.35 of the height and narrowing by 0.7 shifts the left
            // edge alone. At height 60 the left edge moves in by 42, clear of the icon, while the
            // right edge stays put.
            rt.anchoredPosition.x = size.y * 0.35f;
            rt.sizeDelta.x -= size.y * 0.7f;
        }
        label(l, caption, std::min(30.0f, size.y * 0.45f), true).effectSize = 1.5f;
    }
    auto& b = go.addComponent<Button>();
    b.targetGraphic = &img;
    // In a level every button clicks with the level's own effects source.
    b.onClick.addListener([] {
        // Instance is tested at click time, so the same button also works where no audio manager
        // exists.
        if (Game_AudioManager::Instance) Game_AudioManager::Instance->ButtonPressSoundEffects();
    });
    b.onClick.addListener(std::move(onClick));
    return b;
}

// The panel is returned inactive, so the caller has to activate root to show it. realTime goes to
// both animations, keeping the dimmer's fade and the card's pop on the same clock.
Panel modalPanel(const std::string& name, Transform& canvas, glm::vec2 cardSize, bool realTime) {
    GameObject& root = createObject(name, &canvas);
    root.addComponent<RectTransform>().stretch();
    auto& dimmer = root.addComponent<Image>();
    dimmer.color = colours::dim; // also keeps clicks off the play screen below
    auto& fade = root.addComponent<PanelAnim>();
    fade.fade = true;
    fade.duration = 0.25f;
    fade.unscaledTime = realTime;
    // Cards keep clear of the top bar (the level chip, the wallet and the notice strip in its
    // middle): centred in the band below it, scaled down to fit there when taller.
    const float room = Canvas::referenceSize.y - kTopBar;
    GameObject& card = element("Card", root.transform(), {0.5f, 0.5f}, {0, -kTopBar / 2}, cardSize);
    // One factor for all axes keeps the proportions: a card 1.25 times as tall as the room is
    // scaled to 0.8.
    if (cardSize.y > room) card.transform().setLocalScale(glm::vec3(room / cardSize.y));
    // The shared card colour has an alpha of 0.94; here it is made opaque so the dimmed screen
    // does not show through.
    box(card, {colours::card.r, colours::card.g, colours::card.b, 1.0f}, 28.0f);
    auto& pop = card.addComponent<PanelAnim>();
    pop.scaleFrom = 0.6f;
    pop.duration = 0.35f;
    pop.easing = PanelAnim::Ease::OutBack;
    pop.unscaledTime = realTime;
    root.setActive(false);
    return {&root, &card.transform(), &fade};
}

// y counts from the top edge of the card, so rows further down take more negative values. The
// value reads "0" until the caller writes to the returned Text.
Text& figureRow(Transform& card, float y, const std::string& caption, bool coin, bool highlight) {
    GameObject& row = element("Row " + caption, card, {0.5f, 1.0f}, {0, y}, {520, highlight ? 58.0f : 46.0f});
    box(row, highlight ? glm::vec4(0.95f, 0.72f, 0.12f, 0.22f) : glm::vec4(1, 1, 1, 0.06f), 14.0f)
        .raycastTarget = false;
    auto& name = labelAt("Caption", row.transform(), {0.0f, 0.5f}, {150, 0}, {270, 40}, caption,
                         highlight ? 28.0f : 25.0f, highlight, highlight ? colours::gold : colours::soft);
    name.alignment = Text::HAlign::Left;
    // The value spans 224 to 44 units in from the right edge, which leaves room for the coin. Rows
    // without a coin keep the same offset, so the figures line up in one column.
    auto& value = labelAt("Value", row.transform(), {1.0f, 0.5f}, {-134, 0}, {180, 44}, "0",
                          highlight ? 34.0f : 28.0f, true, highlight ? colours::gold : colours::white);
    value.alignment = Text::HAlign::Right;
    if (coin) coinIcon(row.transform(), {1.0f, 0.5f}, {-16, 0}, highlight ? 30.0f : 24.0f);
    return value;
}

} // namespace levelui
