/*
 * Plays a recording through a private headless engine and turns the result into a verdict with one
 * line of text. The player supplies the hash comparison, while LevelReport supplies the ending and
 * the finish time. The checks run from the earliest sign of trouble to the last, and a ride counts
 * as the same when none of them applies. The engine has to be gone before the stores that playback
 * opened are closed.
 */
#include "game/replay/ride_check.h"

#include "engine/backend/backend.h"
#include "engine/input/input.h"
#include "game/level/level_report.h"
#include "game/replay/ride_player.h"
#include "game/scenes/build_list.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <cstdio>

using namespace engine;

namespace replay {
namespace {

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

// How the re-simulated ride ended, in the recording's terms.
Outcome::Kind endingOf(const LevelReport& r, bool levelScene, Outcome::Kind recorded) {
    // No result panel is consulted outside the level scene, so a recorded finish or failure cannot
    // be confirmed there and becomes Ended, which then mismatches. Quit and Ended are taken over
    // from the recording, since the simulation cannot tell who stopped riding.
    if (!levelScene)
        return recorded == Outcome::Finished || recorded == Outcome::Failed ? Outcome::Ended : recorded;
    if (r.panel == "complete") return Outcome::Finished;
    if (r.panel == "fail") return Outcome::Failed;
    // No panel opened. A recording that says Failed gives Ended here, and verifyRide reports the
    // two endings as different; a recorded Quit stays Quit.
    return recorded == Outcome::Finished || recorded == Outcome::Failed ? Outcome::Ended : recorded;
}

} // namespace

std::string rideName(const Header& h) {
    const std::string where = h.scene == scenes::nameOf(scenes::kLevel)
                                  ? "mode " + std::to_string(h.mode) + " level " + std::to_string(h.level)
                                  : h.scene;
    return where + ", " + (h.bike.empty() ? "no bike" : h.bike);
}

Verdict verifyRide(const Replay& ride) {
    Verdict v;
    const Header& h = ride.header;
    Input::reset();
    {
        // This inner block sets the engine's lifetime: it and the player it owns are destroyed at
        // the closing brace, before the stores are closed. What the caller needs is copied into v
        // by then.
        Engine engine(std::make_unique<HeadlessBackend>());
        std::string error;
        RidePlayer* player = startPlayback(engine, ride, error);
        if (!player) {
            v.line = "cannot be re-simulated: " + error;
        } else {
            // The second condition ends the loop if the game itself asks to quit before the
            // recorded frames run out; the framesPlayed check below then reports it.
            while (!player->done() && !engine.quitRequested())
                engine.frame();
            const LevelReport& r = LevelReport::current();
            const bool levelScene = h.scene == scenes::nameOf(scenes::kLevel);
            const Outcome::Kind kind = endingOf(r, levelScene, ride.outcome.kind);
            v.panel = levelScene ? r.panel : "";
            v.coins = r.coins;
            v.flips = r.flips;
            v.airTime = r.airTime;
            // finishTime is a reading of the engine's clock, which playback started at
            // h.startTime. With a start of 12.5 and a finish at 40.0 the ride took 27.5 seconds.
            v.seconds = kind == Outcome::Finished ? r.finishTime - h.startTime : rideSeconds(engine, h);
            v.firstDifference = player->firstDifference();
            if (v.firstDifference) {
                // A state difference is reported first because a wrong ending or time may merely
                // follow from it.
                v.line = "the ride went differently from the recording from physics step " +
                         std::to_string(*v.firstDifference) + " on (" +
                         std::to_string(player->hashesChecked()) + " of " +
                         std::to_string(ride.hashes.size()) + " state hashes taken)";
            } else if (player->framesPlayed() < ride.frames.size()) {
                v.line = "the ride stopped after " + std::to_string(player->framesPlayed()) + " of " +
                         std::to_string(ride.frames.size()) + " recorded frames";
            } else if (kind != ride.outcome.kind) {
                v.line = std::string("the recording ") + kindName(ride.outcome.kind) +
                         ", the re-simulated ride " + kindName(kind);
            } else if (kind == Outcome::Finished && v.seconds != ride.outcome.seconds) {
                // The times are compared as exact doubles and rounded to two decimals just for
                // this text.
                v.line = "the recording finished in " + seconds(ride.outcome.seconds) +
                         ", the re-simulated ride in " + seconds(v.seconds);
            } else {
                v.same = true;
                v.line = rideName(h) + ": " + kindName(kind) +
                         (kind == Outcome::Finished ? " in " : " after ") + seconds(v.seconds) + " (" +
                         std::to_string(ride.frames.size()) + " frames, " +
                         std::to_string(ride.hashes.size()) + " state hashes equal)";
            }
        }
    }
    // startPlayback opens both stores in memory. They are closed here on the refused path too, so
    // nothing of this ride's choices stays open for the caller.
    platform::Analytics::close();
    platform::PrefStore::close();
    return v;
}

} // namespace replay
