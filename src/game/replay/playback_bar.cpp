/*
 * Lets the player steer the current Playback with keys, button methods and a draggable track;
 * without a Playback they do nothing. Each update handles the keys, then refresh() copies the
 * playback's state back to the labels, icon and track. A seek is only noted here and carried out
 * in the playback's next framesDue().
 */
#include "game/replay/playback_bar.h"

#include "engine/input/input.h"
#include "game/replay/playback.h"

#include <cmath>
#include <cstdio>

using namespace engine;
using replay::Playback;

std::string PlaybackBar::timeText(double seconds, double length) {
    const auto mmss = [](double s) {
        s = std::max(0.0, s);
        // Cuts to tenths and does not round: 83.47 s gives 834 tenths, shown as 1:23.4. The small
        // addition lets 2.9999999 tenths still count as 3.
        const int tenths = int(std::floor(s * 10.0 + 1e-6));
        char buf[24];
        std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
        return std::string(buf);
    };
    return mmss(seconds) + " / " + mmss(length);
}

std::string PlaybackBar::speedText(double speed) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%gx", speed);
    return buf;
}

void PlaybackBar::PlayPause() {
    Playback* p = Playback::current();
    if (!p) return;
    // At the end, play means from the start again.
    if (p->atEnd()) {
        // The seek runs even while paused, but without unpausing the ride would then stand still
        // at its start.
        p->seek(0.0);
        p->setPaused(false);
    } else {
        p->togglePause();
    }
}

void PlaybackBar::Faster() {
    if (Playback* p = Playback::current()) p->faster();
}

void PlaybackBar::Slower() {
    if (Playback* p = Playback::current()) p->slower();
}

void PlaybackBar::Back() {
    // Steps add up from a seek still waiting, so two presses before the next display frame go back
    // two steps.
    if (Playback* p = Playback::current()) p->seekBy(-kSeekStep);
}

void PlaybackBar::Forward() {
    if (Playback* p = Playback::current()) p->seekBy(kSeekStep);
}

void PlaybackBar::FromStart() {
    if (Playback* p = Playback::current()) p->seek(0.0);
}

void PlaybackBar::SeekTo(float fraction) {
    // Ignores changes that refresh() makes itself, which would otherwise seek on every update.
    if (showing_) return;
    if (Playback* p = Playback::current()) p->seek(double(fraction) * p->length());
}

void PlaybackBar::onStart() {
    if (track) {
        // The listener may outlive the bar, so it holds a Ref it can check and not a bare this.
        const Ref<PlaybackBar> self(this);
        track->onValueChanged.addListener([self](float v) {
            if (self) self->SeekTo(v);
        });
    }
    refresh();
}

void PlaybackBar::onUpdate() {
    if (Input::getKeyDown("Space")) PlayPause();
    if (Input::getKeyDown("LeftArrow")) Back();
    if (Input::getKeyDown("RightArrow")) Forward();
    if (Input::getKeyDown("UpArrow")) Faster();
    if (Input::getKeyDown("DownArrow")) Slower();
    if (Input::getKeyDown("Home")) FromStart();
    refresh();
}

void PlaybackBar::refresh() {
    const Playback* p = Playback::current();
    if (!p) return;
    if (timeLabel) timeLabel->setText(timeText(p->position(), p->length()));
    if (speedLabel) speedLabel->setText(speedText(p->speed()));
    // At the end the icon shows Play even when not paused, because PlayPause() then starts the
    // ride over.
    if (playIcon) playIcon->icon = p->paused() || p->atEnd() ? Image::Icon::Play : Image::Icon::Pause;
    // Follow the ride, unless the player holds the track.
    if (track && track->pressCount == 0) {
        showing_ = true;
        // A ride without length puts the track at 0 and avoids dividing by zero.
        track->setValueWithoutNotify(p->length() > 0.0 ? float(p->position() / p->length()) : 0.0f);
        showing_ = false;
    }
}
