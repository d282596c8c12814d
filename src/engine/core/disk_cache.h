#pragma once
// Files the game can always make again but would rather not (a baked font atlas, the
// synthesised sounds), kept in $FLIPRIDE_CACHE_DIR if set, else $XDG_CACHE_HOME/flipride,
// else ~/.cache/flipride (the tests point the first at a folder of their own). A key
// names a file; its contents say which inputs made it, so a stale or damaged file is simply
// made again. Each build of the game keeps its files in a folder of its own there, so two
// builds started in turn (an installed game and a newer one, or two checkouts) never throw
// out each other's files; folders of builds that wrote nothing for a week are removed.
// Reads and writes never fail loudly: without a cache the game only starts slower.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DiskCache {
public:
    // The folder, or "" when none of the variables is set.
    static std::string folder();
    // The file that holds key for this build, or "" without a folder.
    static std::string path(const std::string& key);
    // The bytes stored under key, if the file is there and begins with `stamp`.
    static bool read(const std::string& key, std::string_view stamp, std::vector<char>& body);
    // The same into memory of the caller's: `room(n)` gives space for the n bytes after the
    // stamp, which are read there; `size` is n.
    static bool read(const std::string& key, std::string_view stamp,
                     const std::function<char*(std::size_t)>& room, std::size_t& size);
    // Stores stamp + body under key (written aside, then renamed into place).
    static void write(const std::string& key, std::string_view stamp, const std::vector<char>& body);
    // Names this build of the game (its program file's size and time): part of every stamp,
    // so a rebuilt game never reads what older code made.
    static const std::string& buildStamp();
    // A short hash of some bytes, for stamps and keys.
    static std::string hash(std::string_view bytes);
};

} // namespace engine
