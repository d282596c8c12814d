#pragma once
// The playback bar of a watched ride: it shows where the ride is and how fast it plays, and
// turns presses (its buttons, dragging its track, keys) into playback commands. It updates in
// held frames too, so a paused ride still answers.
//
// Keys: Space pauses and plays, Left and Right seek 5 s back and on, Up and Down change the
// speed, Home starts the ride over.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class PlaybackBar : public engine::Cloneable<PlaybackBar> {
public:
    static constexpr double kSeekStep = 5.0;

    engine::Ref<engine::Text> timeLabel, speedLabel;
    engine::Ref<engine::Image> playIcon; // shows what a press does: play while paused, else pause
    engine::Ref<engine::Slider> track;   // 0..1 through the ride

    // What the buttons call.
    void PlayPause();
    void Faster();
    void Slower();
    void Back();
    void Forward();
    void FromStart();
    void SeekTo(float fraction); // the track was dragged or clicked

    void onStart() override;
    void onUpdate() override;
    bool updatesInHeldFrames() const override { return true; }

    // "1:05.2 / 2:10.0"
    static std::string timeText(double seconds, double length);
    // "0.25x", "1x", "4x"
    static std::string speedText(double speed);

private:
    void refresh();
    bool showing_ = false; // the track is being moved by refresh(), not by the player
};
