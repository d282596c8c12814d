#pragma once
// "Watch replay" on the level complete panel: the ride just finished plays back in a second
// run of the game (its own window, its own throwaway save folder), with the playback bar.
// This run, its save and its panel stay as they are, so nothing of the result is lost.
#include <string>

namespace watchreplay {

// Whether a ride of this run ended and can be watched.
bool available();
// Writes the last ride to the save folder's replays/last-ride.rpl and plays it. Headless
// runs play it headless and wait for it; a window goes on while the other one plays.
void watchLastRide();

} // namespace watchreplay
