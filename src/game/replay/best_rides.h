#pragma once
// The best finish of each level and bike, kept in the save folder's replays/ folder as
// <mode>-<level>-<bike>.rpl (docs/save-format.md). A faster finish replaces the stored one
// with a whole-file write (a temporary file renamed over it), so a kill mid-write leaves the
// old ride or the new one, never half of either.
#include "game/replay/replay_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace replay {

class BestRides {
public:
    // The store's folder for this run (the save folder's replays/); empty: no store.
    static void setFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& folder();

    static std::filesystem::path pathFor(const std::filesystem::path& folder, int mode, int level,
                                         const std::string& bike);
    // The stored best ride of a level and bike, if one is there and loads.
    static std::optional<Replay> best(const std::filesystem::path& folder, int mode, int level,
                                      const std::string& bike);
    static std::optional<Replay> best(int mode, int level, const std::string& bike) {
        return best(folder(), mode, level, bike);
    }

    enum class Offer { Kept, Slower, NotAFinish, WriteFailed };
    // Stores a finished level ride unless a finish at least as fast is stored already. A
    // stored file that does not load, or that came from another game version, other physics
    // settings or an older level file (it can no longer be re-simulated), is replaced.
    static Offer offer(const std::filesystem::path& folder, const Replay& ride, std::string& error);
};

} // namespace replay
