#pragma once
// Which ghost rides in a level and where its poses come from: `--ghost FILE` for this run,
// else the stored best ride of the level and bike, unless the player turned ghosts off
// ("ghosts.enabled" in settings.json). A replay becomes a pose track by re-simulating it in a
// second run of the game's own binary (headless, its own throwaway save folder), so nothing
// of this run (save, wallet, ride state) is touched. Headless runs wait for it, so their
// report stays a pure function of their inputs; a window shows the ghost once it is ready.
#include "game/replay/pose_track.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ghost {

inline constexpr const char* kEnabledSetting = "ghosts.enabled";

// The replay a level ride should race, or nothing.
std::optional<std::filesystem::path> chosenReplay(int mode, int level, const std::string& bike);

// Re-simulates `replay` in a second run of the game and returns its pose track; null with
// `error` when the replay cannot be played (damaged, another version) or the run failed.
std::shared_ptr<const replay::PoseTrack> makeTrack(const std::filesystem::path& replay, std::string& error);

} // namespace ghost
