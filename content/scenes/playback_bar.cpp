/*
 * Builds the replay bar under the given canvas and wires it both ways to a single PlaybackBar
 * component. The buttons call member functions of that component, and the component is given
 * pointers to the play icon, speed label, track slider and time label. It is added to the bar
 * before any button is made, because the click callbacks capture a reference to it.
 */
#include "content/scenes/playback_bar.h"

#include "content/scenes/level_ui.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "game/replay/playback_bar.h"

using namespace engine;
using namespace levelui;
using Icon = Image::Icon;

namespace playbackbar {

void build(Transform& canvas) {
    GameObject& bar = element("PlaybackBar", canvas, {0.5f, 0.0f}, {0, 58}, {1000, 84});
    box(bar, colours::card, 24.0f);
    auto& pb = bar.addComponent<PlaybackBar>();
    const Ref<PlaybackBar> p(&pb);
    Transform& b = bar.transform();
    const glm::vec2 mid{0.5f, 0.5f};
    const auto control = [&](const char* name, float x, float size, Icon icon, glm::vec4 colour, auto call) {
        return &button(
            name, b, mid, {x, 0}, {size, size}, "", colour,
            [p, call] {
                // The reference is tested on each click, so a button does nothing once the
                // component is gone.
                if (p) ((*p).*call)();
            },
            icon);
    };
    control("FromStart", -448, 56, Icon::Restart, colours::grey, &PlaybackBar::FromStart);
    control("Back", -382, 56, Icon::Back, colours::grey, &PlaybackBar::Back);
    Button* play = control("PlayPause", -310, 66, Icon::Pause, colours::green, &PlaybackBar::PlayPause);
    if (Transform* icon = play->transform().find("Icon"))
        pb.playIcon = icon->gameObject().getComponent<Image>();
    control("Forward", -238, 56, Icon::Next, colours::grey, &PlaybackBar::Forward);
    control("Slower", -180, 48, Icon::Minus, colours::blue, &PlaybackBar::Slower);
    pb.speedLabel = &labelAt("Speed", b, mid, {-108, 0}, {84, 40}, "1x", 24.0f, true, colours::gold);
    control("Faster", -36, 48, Icon::Plus, colours::blue, &PlaybackBar::Faster);

    // The ride's track: click or drag to seek.
    GameObject& track = element("Track", b, mid, {150, 0}, {262, 22});
    box(track, {0.05f, 0.07f, 0.12f, 0.9f}, 11.0f);
    GameObject& fill = createObject("Fill", &track.transform());
    fill.addComponent<RectTransform>().stretch();
    // The fill and the handle lie over the track, so both are left out of pointer hits and a press
    // reaches the track, which carries the Slider.
    box(fill, colours::blue, 11.0f).raycastTarget = false;
    GameObject& knob = element("Handle", track.transform(), mid, {0, 0}, {30, 30});
    auto& ki = knob.addComponent<Image>();
    ki.shape = Image::Shape::Circle;
    ki.color = colours::white;
    ki.raycastTarget = false;
    auto& slider = track.addComponent<Slider>();
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.handleRect = knob.getComponent<RectTransform>();
    slider.navigable = false;
    pb.track = &slider;

    // Centred at 390 and 196 wide, the label starts at 292, clear of the track's right end at 150
    // + 131 = 281, and ends at 488, inside the bar's half width of 500.
    auto& time = labelAt("Time", b, mid, {390, 0}, {196, 40}, "0:00.0 / 0:00.0", 20.0f, true, colours::white);
    time.raycastTarget = false;
    pb.timeLabel = &time;
}

} // namespace playbackbar
