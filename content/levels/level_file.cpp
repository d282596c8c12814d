/*
 * Turns the JSON text of a level into checked LevelData and loads whole mode folders. loadMode
 * lists and orders the files, loadLevelFile reads and hashes one, and parseLevel checks the
 * level's own fields and hands each object to parsePiece. Inside the parser the first problem
 * throws, and parseLevel turns it into a message with the file name in front, so its callers get
 * either a level or an error text. The folder that levels come from is process-wide state behind
 * levelsFolder and setLevelsFolder.
 */
#include "content/levels/level_file.h"
#include "content/props/prop_kinds.h"
#include "engine/core/data_folder.h"
#include "game/replay/replay_file.h"

#include "engine/core/json.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace levels {
namespace {

using json = engine::Json;

// A failed check: the message already names the object and the field.
struct Bad {
    // Caught in parseLevel, which puts the file name in front.
    std::string what;
};

// A whole level stays small: more than this is a generated or hostile file, never a course.
constexpr std::size_t kMaxObjects = 2000;
// A level with exactly 500 coins passes; the 501st coin fails.
constexpr std::size_t kMaxCoins = 500;
// Counted in bytes, for the level's name and for a piece's; a letter outside ASCII takes more than
// one in UTF-8.
constexpr std::size_t kMaxNameLength = 200;
// 1,048,576 bytes. parseLevel tests this before it parses the text.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Runs before the object is checked, so it must cope with any JSON value: a coin named A at index
// 3 gives objects[3] (coin "A"), a bare number there just objects[3].
std::string describe(const json& obj, std::size_t index) {
    std::string s = "objects[" + std::to_string(index) + "]";
    if (obj.is_object()) {
        auto t = obj.find("type");
        auto n = obj.find("name");
        std::string inner;
        if (t != obj.end() && t->is_string()) inner = t->get<std::string>();
        if (n != obj.end() && n->is_string())
            inner += (inner.empty() ? "" : " ") + ("\"" + n->get<std::string>() + "\"");
        if (!inner.empty()) s += " (" + inner + ")";
    }
    return s;
}

// Must not return: callers carry on as if the check had passed, and number, positive and point
// have no return value after it.
[[noreturn]] void fail(const std::string& where, const std::string& field, const std::string& why) {
    throw Bad{where + ": field '" + field + "': " + why};
}

// The palette's typed reads, with the object added to their message.
float number(const json& obj, const std::string& where, const std::string& field,
             std::optional<float> fallback = {}) {
    // FieldError holds the field and the reason but not the object, so it is thrown again through
    // fail with where added.
    try {
        return props::number(obj, field, fallback);
    } catch (const props::FieldError& e) {
        fail(where, e.field, e.why);
    }
}

float positive(const json& obj, const std::string& where, const std::string& field,
               std::optional<float> fallback = {}) {
    try {
        return props::positive(obj, field, fallback);
    } catch (const props::FieldError& e) {
        fail(where, e.field, e.why);
    }
}

glm::vec2 point(const json& obj, const std::string& where, const std::string& field) {
    try {
        return props::point(obj, field);
    } catch (const props::FieldError& e) {
        fail(where, e.field, e.why);
    }
}

// A missing colour gives the fallback, but a malformed one fails. Both 0 and 1 are allowed and
// whole numbers count, so [1, 0.5, 0] is accepted.
glm::vec3 colour(const json& obj, const std::string& where, const std::string& field, glm::vec3 fallback) {
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    if (!it->is_array() || it->size() != 3) fail(where, field, "expected [r, g, b] numbers from 0 to 1");
    glm::vec3 c;
    for (int i = 0; i < 3; ++i) {
        const json& v = (*it)[std::size_t(i)];
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
            fail(where, field, "expected [r, g, b] numbers from 0 to 1");
        c[i] = float(v.get<double>());
    }
    return c;
}

// Refuses misspelt fields, which would otherwise be passed over in silence and leave a default in
// place. obj must be an object; both callers test that first.
void onlyFields(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    const std::set<std::string> ok(allowed.begin(), allowed.end());
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!ok.count(it.key())) fail(where, it.key(), "unknown field");
}

// Fills only the members that the piece's type uses. buildLevel reads them by kind, so a new
// built-in type needs a branch here and a case there.
Piece parsePiece(const json& obj, std::size_t index) {
    const std::string where = describe(obj, index);
    if (!obj.is_object()) throw Bad{where + ": expected an object, got " + std::string(obj.type_name())};
    auto t = obj.find("type");
    if (t == obj.end()) fail(where, "type", "missing");
    if (!t->is_string()) fail(where, "type", "expected a string");
    Piece p;
    if (auto n = obj.find("name"); n != obj.end()) {
        if (!n->is_string()) fail(where, "name", "expected a string");
        if (n->get_ref<const std::string&>().size() > kMaxNameLength)
            fail(where, "name", "longer than " + std::to_string(kMaxNameLength) + " characters");
        p.name = n->get<std::string>();
    }
    const std::string type = t->get<std::string>();
    if (type == "ground") {
        onlyFields(obj, where, {"type", "name", "from", "to", "top", "depth"});
        p.kind = Piece::Kind::Ground;
        p.from = number(obj, where, "from");
        p.to = number(obj, where, "to");
        p.top = number(obj, where, "top", 0.0f);
        p.depth = positive(obj, where, "depth", 2.0f);
        // Equal ends are refused too, as they would give a piece without width.
        if (p.to <= p.from) fail(where, "to", "must be greater than 'from'");
    } else if (type == "ramp") {
        onlyFields(obj, where, {"type", "name", "from", "to", "base"});
        p.kind = Piece::Kind::Ramp;
        p.a = point(obj, where, "from");
        p.b = point(obj, where, "to");
        // A ramp from (0, 1) to (5, 3) gets base 1 by default, the height of its lower end, so
        // only a base given in the file can fail the test below.
        p.base = number(obj, where, "base", std::min(p.a.y, p.b.y));
        if (p.b.x <= p.a.x) fail(where, "to", "must lie right of 'from' (the course runs along +x)");
        if (p.base > std::min(p.a.y, p.b.y)) fail(where, "base", "must not be above the ramp's low end");
    } else if (type == "kicker") {
        onlyFields(obj, where, {"type", "name", "x", "length", "height", "ground"});
        p.kind = Piece::Kind::Kicker;
        p.from = number(obj, where, "x");
        p.length = positive(obj, where, "length");
        p.height = positive(obj, where, "height");
        p.base = number(obj, where, "ground", 0.0f);
        // Height at twice the length is a slope of about 63.4 degrees: with length 3, a height of
        // 6 passes and 6.5 fails.
        if (p.height > p.length * 2.0f) fail(where, "height", "steeper than 63 degrees cannot be ridden");
    } else if (type == "coin" || type == "checkpoint") {
        onlyFields(obj, where, {"type", "name", "at"});
        p.kind = type == "coin" ? Piece::Kind::Coin : Piece::Kind::Checkpoint;
        p.a = point(obj, where, "at");
    } else if (const props::PropKind* kind = props::find(type)) {
        // The names come from the prop kind at run time, so onlyFields with its fixed list does
        // not fit. The pointers borrow from kind->fields, which must not change while they are in
        // use.
        std::vector<const char*> allowed{"type", "name"};
        for (const auto& f : kind->fields)
            allowed.push_back(f.c_str());
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }) ==
                allowed.end())
                fail(where, it.key(), "unknown field");
        // A kind may have no check of its own. One that fails is reported the same way as in
        // number.
        try {
            if (kind->check) kind->check(obj);
        } catch (const props::FieldError& e) {
            fail(where, e.field, e.why);
        }
        p.kind = Piece::Kind::Prop;
        p.propType = type;
        // The whole object is kept, type and name included, because buildLevel passes it to the
        // kind's build.
        p.fields = obj;
    } else {
        // The built-in types are listed by hand, so a new branch above must be added to this text
        // as well.
        std::string known = "ground, ramp, kicker, coin, checkpoint";
        for (const auto& name : props::typeNames())
            known += ", " + name;
        fail(where, "type", "unknown type '" + type + "' (" + known + ")");
    }
    return p;
}

} // namespace

std::optional<LevelData> parseLevel(const std::string& text, const std::string& file, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = file + ": larger than 1 MiB";
        return std::nullopt;
    }
    json root;
    try {
        // parse_error has to be caught before its base class below, or the byte position would be
        // lost.
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's own text carries internal tags; the byte position is what a person needs.
        error = file + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number too big for a double (1e400) and the like: the library stops at once.
        const std::string what = e.what();
        // The tag ends with a bracket and a space, so the readable part starts two characters
        // later. A text without a tag is shown whole.
        const auto tag = what.find("] ");
        error = file + ": not valid JSON (" + (tag == std::string::npos ? what : what.substr(tag + 2)) + ")";
        return std::nullopt;
    }
    // Checking ends at the first problem, so a file with several reports one at a time. Bad does
    // not derive from std::exception and needs its own catch.
    try {
        const std::string where = "level";
        if (!root.is_object()) throw Bad{"level: expected an object, got " + std::string(root.type_name())};
        onlyFields(root, where,
                   {"name", "start", "finish", "groundColor", "rampColor", "sky", "theme", "objects"});
        LevelData level;
        level.file = file;
        auto n = root.find("name");
        if (n == root.end()) fail(where, "name", "missing");
        if (!n->is_string() || n->get<std::string>().empty())
            fail(where, "name", "expected a non-empty string");
        if (n->get_ref<const std::string&>().size() > kMaxNameLength)
            fail(where, "name", "longer than " + std::to_string(kMaxNameLength) + " characters");
        level.name = n->get<std::string>();
        level.start = point(root, where, "start");
        level.finish = point(root, where, "finish");
        if (level.finish.x <= level.start.x) fail(where, "finish", "must lie right of 'start'");
        // The colour that LevelData starts with serves as the fallback, so a file that gives none
        // keeps it.
        level.groundColor = colour(root, where, "groundColor", level.groundColor);
        level.rampColor = colour(root, where, "rampColor", level.rampColor);
        if (auto sky = root.find("sky"); sky != root.end()) {
            static const std::set<std::string> skies{"day", "sunset", "night", "city"};
            if (!sky->is_string() || !skies.count(sky->get<std::string>()))
                fail(where, "sky", "expected one of day, sunset, night, city");
            level.sky = sky->get<std::string>();
        }
        if (auto theme = root.find("theme"); theme != root.end()) {
            static const std::set<std::string> themes{"default", "sky", "city"};
            if (!theme->is_string() || !themes.count(theme->get<std::string>()))
                fail(where, "theme", "expected one of default, sky, city");
            level.theme = theme->get<std::string>();
            // Lets loadMode tell a file that asks for the default theme from one that names none;
            // only the second takes its mode's theme.
            level.themeGiven = true;
        }
        auto objs = root.find("objects");
        if (objs == root.end()) fail(where, "objects", "missing");
        if (!objs->is_array()) fail(where, "objects", "expected an array");
        if (objs->size() > kMaxObjects)
            fail(where, "objects", "more than " + std::to_string(kMaxObjects) + " pieces");
        bool ground = false;
        std::size_t coins = 0;
        for (std::size_t i = 0; i < objs->size(); ++i) {
            // Adds one piece per object in the same order, so pieces[i] came from objs[i]. The
            // rival check below relies on this to name the right object.
            level.pieces.push_back(parsePiece((*objs)[i], i));
            ground = ground || level.pieces.back().kind == Piece::Kind::Ground;
            // The count goes up only for coins, because && skips the increment for the other
            // kinds.
            if (level.pieces.back().kind == Piece::Kind::Coin && ++coins > kMaxCoins)
                fail(describe((*objs)[i], i), "type",
                     "more than " + std::to_string(kMaxCoins) + " coins in one level");
        }
        // A level without ground would also fail the start test below, but with a message that
        // hides the cause.
        if (!ground) fail(where, "objects", "needs at least one ground piece");
        // Compares x alone, with both ends included: ground from 0 to 10 covers 10 but not 10.5.
        // Ramps and kickers do not count as ground.
        auto overGround = [&level](float x) {
            for (const Piece& p : level.pieces)
                if (p.kind == Piece::Kind::Ground && p.from <= x && p.to >= x) return true;
            return false;
        };
        if (!overGround(level.start.x)) fail(where, "start", "is not over a ground piece");
        // A rival whose line lies off the course rides off the end and can never win.
        for (std::size_t i = 0; i < level.pieces.size(); ++i) {
            const Piece& p = level.pieces[i];
            // A rival's finish is optional; one without it has nothing to test here.
            if (p.kind != Piece::Kind::Prop || p.propType != "opponent" || !p.fields.contains("finish"))
                continue;
            if (!overGround(p.fields["finish"].get<float>()))
                fail(describe((*objs)[i], i), "finish", "is not over a ground piece");
        }
        return level;
    } catch (const Bad& bad) {
        error = file + ": " + bad.what;
        return std::nullopt;
    } catch (const std::exception& e) {
        // Nothing a file holds may end the game: a library error becomes this file's error.
        error = file + ": cannot be read (" + e.what() + ")";
        return std::nullopt;
    }
}

std::optional<LevelData> loadLevelFile(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as they are on disk. The hash below is taken over them and not
    // over the parsed level, so even a change in spacing goes into it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    auto level = parseLevel(text, path, error);
    if (level) level->fileHash = replay::hashBytes(text.data(), text.size());
    return level;
}

std::vector<LevelData> loadMode(const std::string& folder, std::vector<std::string>& errors) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    if (ec) {
        errors.push_back(folder + ": cannot be listed (" + ec.message() + ")");
        return {};
    }
    // Directory order is unspecified, while two-digit names sorted as text come out in number
    // order.
    std::sort(files.begin(), files.end());
    std::vector<LevelData> out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Level n lives in the file named n with two digits; a gap would renumber the rest.
        char expected[32];
        std::snprintf(expected, sizeof expected, "%02zu.json", i + 1);
        // With 01, 02 and 04 in the folder, index 2 wants 03.json and finds 04.json, so loading
        // stops with two levels and one error.
        if (std::filesystem::path(files[i]).filename() != expected) {
            errors.push_back(files[i] + ": expected " + std::string(expected) +
                             " here (levels are numbered 01, 02, ...)");
            break;
        }
        std::string error;
        auto level = loadLevelFile(files[i], error);
        if (!level) {
            errors.push_back(error);
            // A broken file keeps its place in the list with its error, so the levels after it
            // keep their numbers: index i is still level i + 1.
            LevelData broken;
            broken.file = files[i];
            broken.error = error;
            out.push_back(std::move(broken));
            continue;
        }
        // A level that names no theme takes its mode's: folder 1 the sky set, 2 the city set.
        if (!level->themeGiven) {
            // The mode is taken from the folder's own name, so the theme depends on the last part
            // of the path and not on an argument.
            const std::string mode = std::filesystem::path(folder).filename().string();
            level->theme = mode == "1" ? "sky" : mode == "2" ? "city" : "default";
        }
        out.push_back(std::move(*level));
    }
    return out;
}

namespace {
// Built on first use, so it is ready however early it is called. A forked child has its own copy,
// which lets each ride point at its own folder.
std::string& folderOverride() {
    static std::string folder;
    return folder;
}
} // namespace

std::string levelsFolder() {
    return folderOverride().empty() ? engine::DataFolder::file("levels") : folderOverride();
}

// An empty path removes the override, and levelsFolder() goes back to the data folder. Whether the
// folder exists shows only when it is listed.
void setLevelsFolder(const std::string& folder) {
    folderOverride() = folder;
}

} // namespace levels
