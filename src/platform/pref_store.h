#pragma once
// The persistent key-value store the game keeps everything in: ints, floats and strings under
// string keys, in one SQLite file (WAL, full sync, every write committed when it is made).
// Reads come from an in-memory copy, so they are cheap enough to call every frame.
//
// When the file cannot be written (full disk, read-only folder, a lock held by another program)
// the store keeps working from memory, warns once and offers a notice for the screen; it never
// overwrites the last good file. What was kept in memory is written, in one transaction, as
// soon as the file takes writes again (tick() tries every second, close() once more). A file
// that is not a readable store is renamed aside and a fresh one started; a save of a newer
// version, or a folder, pipe or device in the save's place, is read (if it can be) and never
// touched.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class PrefType { Int, Float, String };
using PrefValue = std::variant<int, float, std::string>;

const char* prefTypeName(PrefType t); // "int", "float", "string"
std::optional<PrefType> parsePrefType(std::string_view name);
PrefType prefTypeOf(const PrefValue& v);

enum class PrefStatus {
    Memory,   // no file: openInMemory(), or never opened (tests)
    Saving,   // backed by a file; every write is on disk when the call returns
    Degraded, // the file could not be written: playing on from memory
};

class PrefStore {
public:
    // Opens (or creates) the store file. Never fails hard: `message` gets a line worth showing
    // (file set aside, store degraded) or stays empty. Returns false when the store ends up
    // degraded rather than saving.
    static bool open(const std::string& path, std::string& message);
    // Reads the save at `path` without changing anything beside it: no rename, no new file, no
    // repair (prefs list, get, export). The store then lives in memory. False with `message`
    // when the file is there but cannot be read; a missing file is an empty store.
    static bool openForReading(const std::string& path, std::string& message);
    // A fresh store that lives in memory only (tests).
    static void openInMemory();
    // Closes the file; the store becomes an empty in-memory one.
    static void close();

    static int getInt(std::string_view key);
    static float getFloat(std::string_view key);
    static std::string getString(std::string_view key);
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    // Writes several values in one transaction (import); false when they only reached memory.
    static bool setMany(const std::vector<std::pair<std::string, PrefValue>>& values);

    static bool hasKey(std::string_view key);
    static std::optional<PrefValue> value(std::string_view key);
    static std::vector<std::string> keys(); // sorted

    static PrefStatus status();
    static bool isDegraded() { return status() == PrefStatus::Degraded; }
    // One line for the screen while degraded ("Progress is not being saved: ..."), else "".
    static std::string notice();
    // The latest line the player should see (saving stopped, a save set aside, saving works
    // again); the serial grows with every new one and is 0 while there was none.
    struct ScreenNotice {
        unsigned serial = 0;
        std::string text;
    };
    static ScreenNotice screenNotice();
    // Writes waiting in memory for the file to take them.
    static std::size_t pendingWrites();
    // Called every frame with the real time: tries the kept writes again once a second.
    static void tick(double realSeconds);
    static std::string path(); // "" when in memory

    // The game's own keys and their types, so tools can refuse a wrong type. A prefix entry
    // covers composed keys: the prefix followed by one or more digits ("LevelPassed1").
    static void registerKnownKey(const std::string& name, PrefType type);
    static void registerKnownPrefix(const std::string& prefix, PrefType type);
    static std::optional<PrefType> knownType(std::string_view key);
    // What was registered, sorted by name (tools list them).
    static std::vector<std::pair<std::string, PrefType>> knownKeys();
    static std::vector<std::pair<std::string, PrefType>> knownPrefixes();
    static void clearKnownKeys(); // tests

    static constexpr int kApplicationId = 0x464C5244; // "FLRD"
    static constexpr int kSchemaVersion = 1;
};

// Static registration for the game's key list.
struct KnownPrefKey {
    KnownPrefKey(const std::string& name, PrefType type) { PrefStore::registerKnownKey(name, type); }
};

} // namespace platform
