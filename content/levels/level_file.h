#pragma once
// Level files: content/levels/<mode>/<nn>.json, one per level (docs/level-format.md).
// Parsing and checking run on the loader's worker thread and touch no scene objects;
// building the level root from the checked data runs on the main thread.
#include "engine/core/engine.h"

#include "engine/core/json.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct Piece {
    enum class Kind { Ground, Ramp, Kicker, Coin, Checkpoint, Prop };
    Kind kind = Kind::Ground;
    std::string name;
    // ground: from..to at top, depth deep. ramp: a (from) to b (to) over base.
    // kicker: from x, length, height, at ground height base. coin and checkpoint: at a.
    float from = 0.0f, to = 0.0f, top = 0.0f, depth = 2.0f;
    glm::vec2 a{0.0f}, b{0.0f};
    float base = 0.0f, length = 0.0f, height = 0.0f;
    // prop: a kind of the prop palette (content/props) and its checked fields.
    std::string propType;
    engine::Json fields;
};

struct LevelData {
    std::string file;           // where it came from, for messages
    std::string error;          // why the file cannot be played; empty for a level that loaded
    std::uint64_t fileHash = 0; // of the file's bytes: a recorded ride names the level it rode
    std::string name;
    glm::vec2 start{0.0f};
    glm::vec2 finish{0.0f};
    glm::vec3 groundColor{0.32f, 0.55f, 0.25f};
    glm::vec3 rampColor{0.80f, 0.52f, 0.25f};
    std::string sky = "day";       // day, sunset, night or city
    std::string theme = "default"; // default, sky or city: scenery and music (default: the folder's)
    bool themeGiven = false;
    std::vector<Piece> pieces;
};

// Checks a level's text. On error returns nothing and sets `error` to one line naming the
// file, the object and the field ("01.json: objects[3] (ramp \"Kicker\"): field 'to': ...").
std::optional<LevelData> parseLevel(const std::string& text, const std::string& file, std::string& error);
std::optional<LevelData> loadLevelFile(const std::string& path, std::string& error);

// Every level of a mode folder, in file-name order ("01.json", "02.json", ...). A file that
// fails its check is reported in `errors` and keeps its place as a level with `error` set, so
// the others still play. A gap in the numbering ends the mode there, so numbers never shift.
std::vector<LevelData> loadMode(const std::string& folder, std::vector<std::string>& errors);

// The folder the level scene reads: the shipped levels unless a tool (check-levels over
// another folder) points it elsewhere; an empty path goes back to the shipped ones.
std::string levelsFolder();
void setLevelsFolder(const std::string& folder);

// Builds an inactive level root named `rootName` with its "BikePOs" and "Finish" children.
engine::GameObject& buildLevel(const LevelData& level, const std::string& rootName);

} // namespace levels
