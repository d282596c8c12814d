#pragma once
// The frames of a recorded ride as bytes (docs/replays.md, "The file"). Three streams are
// coded frame by frame with their own adaptive models (game/replay/range_coder.h): the game
// time, the real time (nearly always the game time again) and the controls. A frame like the
// one before costs about a thousandth of a bit; a window's frame times, in whole
// milliseconds, a few bits each.
#include "game/replay/replay_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace replay {

std::string encodeFrames(const std::vector<Frame>& frames);
// Appends `count` frames to `out`; false, with `error` set, when the bytes are not exactly
// `count` frames.
bool decodeFrames(std::string_view bytes, std::uint64_t count, std::vector<Frame>& out, std::string& error);

} // namespace replay
