#include "game/replay/best_rides.h"

#include "game/scenes/build_list.h"

#include <cctype>

namespace replay {
namespace {

std::filesystem::path& folderSlot() {
    static std::filesystem::path f;
    return f;
}

// Bike names are the game's own, but a file name takes only plain characters.
std::string fileWord(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        out.push_back(std::isalnum(c) ? char(c) : '_');
    return out.empty() ? "bike" : out;
}

// Whether a stored ride still races against new ones: one from another game version, other
// physics settings or an older level file can no longer be re-simulated (no ghost, no
// watching), so any new finish replaces it however fast it was.
bool sameRules(const Header& stored, const Header& now) {
    return stored.gameVersion == now.gameVersion && stored.fixedDeltaTime == now.fixedDeltaTime &&
           stored.internalStep == now.internalStep && stored.solverIterations == now.solverIterations &&
           stored.levelHash == now.levelHash;
}

} // namespace

void BestRides::setFolder(const std::filesystem::path& folder) {
    folderSlot() = folder;
}

const std::filesystem::path& BestRides::folder() {
    return folderSlot();
}

std::filesystem::path BestRides::pathFor(const std::filesystem::path& folder, int mode, int level,
                                         const std::string& bike) {
    return folder / (std::to_string(mode) + "-" + std::to_string(level) + "-" + fileWord(bike) + ".rpl");
}

std::optional<Replay> BestRides::best(const std::filesystem::path& folder, int mode, int level,
                                      const std::string& bike) {
    if (folder.empty()) return std::nullopt;
    LoadResult r = load(pathFor(folder, mode, level, bike));
    if (!r.replay || r.replay->outcome.kind != Outcome::Finished) return std::nullopt;
    return std::move(r.replay);
}

BestRides::Offer BestRides::offer(const std::filesystem::path& folder, const Replay& ride,
                                  std::string& error) {
    const Header& h = ride.header;
    if (folder.empty() || ride.outcome.kind != Outcome::Finished || h.scene != scenes::nameOf(scenes::kLevel))
        return Offer::NotAFinish;
    if (auto stored = best(folder, h.mode, h.level, h.bike);
        stored && sameRules(stored->header, h) && stored->outcome.seconds <= ride.outcome.seconds)
        return Offer::Slower;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return save(pathFor(folder, h.mode, h.level, h.bike), ride, error) ? Offer::Kept : Offer::WriteFailed;
}

} // namespace replay
