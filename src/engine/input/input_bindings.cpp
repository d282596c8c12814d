// The bindings table: content ships content/input/bindings.json; the player's settings file
// (its "input" object) may override single axes.
#include "engine/core/data_folder.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/user_settings.h"
#include "engine/input/input.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

struct ParsedAxis {
    std::vector<std::pair<std::string, std::string>> keys;
    bool hasGamepad = false;
    Input::GamepadAxisBinding gamepad;
};

std::string str(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) return "";
    if (!j[key].is_string()) throw std::runtime_error(std::string("\"") + key + "\" must be a string");
    return j[key].get<std::string>();
}

} // namespace

bool Input::loadBindings(const std::string& text, const std::string& origin, std::string& error) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = origin + ": not a JSON object";
        return false;
    }
    std::map<std::string, ParsedAxis> axes;
    float dz = deadZone();
    try {
        if (root.contains("deadZone")) {
            if (!root["deadZone"].is_number() || root["deadZone"].get<double>() < 0 ||
                root["deadZone"].get<double>() >= 1)
                throw std::runtime_error("\"deadZone\" must be a number in [0, 1)");
            dz = root["deadZone"].get<float>();
        }
        if (root.contains("axes")) {
            if (!root["axes"].is_object()) throw std::runtime_error("\"axes\" must be an object");
            for (auto& [name, a] : root["axes"].items()) {
                if (!a.is_object()) throw std::runtime_error("axis \"" + name + "\" must be an object");
                ParsedAxis p;
                if (a.contains("keys")) {
                    if (!a["keys"].is_array())
                        throw std::runtime_error("axis \"" + name + "\": \"keys\" must be a list");
                    for (auto& pair : a["keys"]) {
                        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                            !pair[1].is_string())
                            throw std::runtime_error("axis \"" + name +
                                                     "\": each key binding is [\"negative\", \"positive\"]");
                        p.keys.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
                    }
                }
                if (a.contains("gamepad")) {
                    const auto& g = a["gamepad"];
                    if (!g.is_object())
                        throw std::runtime_error("axis \"" + name + "\": \"gamepad\" must be an object");
                    p.hasGamepad = true;
                    p.gamepad.axis = name;
                    p.gamepad.stick = str(g, "stick");
                    p.gamepad.negativeButton = str(g, "negative");
                    p.gamepad.positiveButton = str(g, "positive");
                    if (g.contains("invert")) {
                        if (!g["invert"].is_boolean())
                            throw std::runtime_error("axis \"" + name +
                                                     "\": \"invert\" must be true or false");
                        p.gamepad.invert = g["invert"].get<bool>();
                    }
                }
                axes[name] = std::move(p);
            }
        }
    } catch (const std::exception& e) {
        error = origin + ": " + e.what();
        return false;
    }

    // Rebuild the tables: axes named here replace their old bindings.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keyTable;
    std::vector<GamepadAxisBinding> pads;
    for (const auto& g : gamepadBindings())
        if (!axes.count(g.axis)) pads.push_back(g);
    for (auto& [name, p] : axes) {
        keyTable[name] = p.keys;
        if (p.hasGamepad) pads.push_back(p.gamepad);
    }
    // Key bindings of other axes stay; replace only the named ones.
    for (auto& [name, list] : keyTable) {
        replaceAxisKeys(name, list);
    }
    setGamepadBindings(std::move(pads), dz);
    return true;
}

bool loadBindingsFile(const std::string& path, bool userFile) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(ss.str(), nullptr, false);
    std::string text = ss.str();
    if (userFile) {
        if (root.is_discarded() || !root.is_object()) {
            Log::warning(path + ": not a JSON object; using the default controls");
            return false;
        }
        if (!root.contains("input")) return false;
        text = root["input"].dump();
    }
    std::string error;
    if (!Input::loadBindings(text, path, error)) {
        Log::warning(error + "; using the default controls");
        return false;
    }
    return true;
}

namespace {

StartupRegistration g_bindings{{"input bindings", -50, [](Engine&, const LaunchOptions&) {
                                    loadBindingsFile(DataFolder::file("input/bindings.json"), false);
                                    if (auto user = UserSettings::get("input")) {
                                        std::string error;
                                        if (!Input::loadBindings(user->dump(), UserSettings::path(), error))
                                            Log::warning(error + "; using the default controls");
                                    }
                                    return true;
                                }}};

} // namespace

} // namespace engine
