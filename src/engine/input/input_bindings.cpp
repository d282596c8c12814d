// The bindings tables: content ships the actions in content/input/bindings.json; the
// player's settings file keeps the keys and buttons they changed (its "input" object).
#include "engine/core/data_folder.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/user_settings.h"
#include "engine/input/input.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

using nlohmann::json;

// Throws on the first bad entry, with `where` leading the message that loadBindings() reports. An
// empty list is valid and yields no names. With `controller` set, a name must be a button or stick
// half that Input knows; otherwise it need only be non-empty.
std::vector<std::string> names(const json& j, const std::string& where, bool controller) {
    if (!j.is_array()) throw std::runtime_error(where + " must be a list");
    std::vector<std::string> out;
    for (const auto& n : j) {
        if (!n.is_string() || n.get<std::string>().empty())
            throw std::runtime_error(where + " must hold names in quotes");
        const std::string name = n.get<std::string>();
        if (controller && Input::buttonIndex(name) < 0 && !Input::isStickHalf(name))
            throw std::runtime_error(where + ": '" + name + "' is no controller button or stick half");
        out.push_back(name);
    }
    return out;
}

// An absent key gives "", and shippedActions() decides what that means: it refuses an empty name,
// puts the name in place of an empty label and keeps an empty axis. contains() has to come first,
// because operator[] on a const json must not be given a missing key.
std::string text(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return "";
    if (!j[key].is_string()) throw std::runtime_error(where + ": \"" + key + "\" must be a string");
    return j[key].get<std::string>();
}

std::vector<Input::Action> shippedActions(const json& list) {
    std::vector<Input::Action> out;
    std::set<std::string> seen;
    for (const auto& a : list) {
        if (!a.is_object()) throw std::runtime_error("each action must be an object");
        Input::Action action;
        action.name = text(a, "name", "an action");
        if (action.name.empty()) throw std::runtime_error("each action needs a \"name\"");
        const std::string where = "action \"" + action.name + "\"";
        // Names must be unique, since the player's changes and userBindings() find actions by
        // name.
        if (!seen.insert(action.name).second) throw std::runtime_error(where + " is listed twice");
        action.label = text(a, "label", where);
        if (action.label.empty()) action.label = action.name;
        action.axis = text(a, "axis", where);
        // Without "sign" the action keeps the default from Input::Action. 1.0 is refused, as it is
        // not stored as an integer.
        if (a.contains("sign")) {
            if (!a["sign"].is_number_integer() || (a["sign"] != 1 && a["sign"] != -1))
                throw std::runtime_error(where + ": \"sign\" must be 1 or -1");
            action.sign = a["sign"].get<int>();
        }
        if (a.contains("keys")) action.keys = names(a["keys"], where + ": \"keys\"", false);
        if (a.contains("buttons")) action.buttons = names(a["buttons"], where + ": \"buttons\"", true);
        out.push_back(std::move(action));
    }
    return out;
}

} // namespace

// "actions" as a list replaces the default actions; as an object it alters the named actions that
// already exist. A failure returns false with `error` set, and success leaves `error` alone.
bool Input::loadBindings(const std::string& source, const std::string& origin, std::string& error) {
    const json root = json::parse(source, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = origin + ": not a JSON object";
        return false;
    }
    try {
        // Starts from the dead zone in force, so a list without its own "deadZone" keeps it.
        float dz = deadZone();
        if (root.contains("deadZone")) {
            if (!root["deadZone"].is_number() || root["deadZone"].get<double>() < 0 ||
                root["deadZone"].get<double>() >= 1)
                throw std::runtime_error("\"deadZone\" must be a number in [0, 1)");
            dz = root["deadZone"].get<float>();
        }
        if (!root.contains("actions")) {
            // A file with just a dead zone sets the same default actions again to carry the new
            // value. With neither entry it changes nothing and still succeeds.
            if (root.contains("deadZone")) setDefaultActions(defaultActions(), dz);
            return true;
        }
        const json& actionsJson = root["actions"];
        if (actionsJson.is_array()) {
            setDefaultActions(shippedActions(actionsJson), dz);
            return true;
        }
        if (!actionsJson.is_object()) throw std::runtime_error("\"actions\" must be a list or an object");
        // The player's changes: check all of them before touching any.
        std::vector<Action> changed = actions();
        for (const auto& [name, a] : actionsJson.items()) {
            const std::string where = "action \"" + name + "\"";
            auto it =
                std::find_if(changed.begin(), changed.end(), [&](const Action& x) { return x.name == name; });
            if (it == changed.end()) throw std::runtime_error("there is no " + where);
            if (!a.is_object()) throw std::runtime_error(where + " must be an object");
            // A list given here replaces the old one whole: ["Space"] over ["W", "UpArrow"] leaves
            // just Space. A list left out stays as it is.
            if (a.contains("keys")) it->keys = names(a["keys"], where + ": \"keys\"", false);
            if (a.contains("buttons")) it->buttons = names(a["buttons"], where + ": \"buttons\"", true);
        }
        // Actions the file doesn't name are set too, to the lists they already had.
        for (const auto& a : changed) {
            setActionKeys(a.name, a.keys);
            setActionButtons(a.name, a.buttons);
        }
    } catch (const std::exception& e) {
        error = origin + ": " + e.what();
        return false;
    }
    return true;
}

// Writes the object form that loadBindings() reads, with just the lists that differ from the
// defaults. If the player changed an action's keys but not its buttons, only "keys" is stored, so
// the buttons still follow the shipped file. A list the player emptied is stored as [] and loads
// back empty.
std::string Input::userBindings() {
    json changed = json::object();
    for (const auto& a : actions()) {
        const Action* shipped = nullptr;
        for (const auto& d : defaultActions())
            if (d.name == a.name) shipped = &d;
        json entry = json::object();
        if (!shipped || shipped->keys != a.keys) entry["keys"] = a.keys;
        if (!shipped || shipped->buttons != a.buttons) entry["buttons"] = a.buttons;
        if (!entry.empty()) changed[a.name] = entry;
    }
    return json{{"actions", changed}}.dump();
}

// A file that can't be opened gives false without a message; one with bad content also logs a
// warning.
bool loadBindingsFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!Input::loadBindings(ss.str(), path, error)) {
        Log::warning(error + "; using the default controls");
        return false;
    }
    return true;
}

namespace {

// The shipped file has to load first, because the player's object form can only alter actions that
// exist. Bad bindings are logged and the step still returns true.
StartupRegistration g_bindings{{"input bindings", -50, [](Engine&, const LaunchOptions&) {
                                    loadBindingsFile(DataFolder::file("input/bindings.json"));
                                    if (auto user = UserSettings::get("input")) {
                                        std::string error;
                                        if (!Input::loadBindings(user->dump(), UserSettings::path(), error))
                                            Log::warning(error + "; using the default controls");
                                    }
                                    return true;
                                }}};

} // namespace

} // namespace engine
