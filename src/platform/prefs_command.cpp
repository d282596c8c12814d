#include "platform/prefs_command.h"

#include "engine/core/launch.h"
#include "platform/pref_store.h"
#include "platform/pref_text.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kUsage = "prefs list | keys | get KEY | set KEY int|float|string VALUE | export FILE | "
                               "import FILE [--save-dir DIR]";
constexpr std::uintmax_t kMaxImportBytes = 16u << 20;

struct Failure {
    int code;
    std::string message;
};

int report(std::ostream& err, int code, const std::string& message) {
    err << "flipride prefs: " << message << "\n";
    return code;
}

std::string quoted(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A JSON value for an error line: scalars as written (cut short), containers by kind only, so
// a hostile file nested a million deep is never walked.
std::string brief(const json& v) {
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Opens the save; read-only commands on a folder without a save see an empty store and
// create nothing.
bool openStore(const std::string& saveDir, bool forWriting, std::ostream& err) {
    const std::string path = saveDir + "/save.db";
    std::error_code ec;
    if (!forWriting && !fs::exists(path, ec)) {
        PrefStore::openInMemory();
        return true;
    }
    if (forWriting) fs::create_directories(saveDir, ec);
    std::string message;
    PrefStore::open(path, message);
    if (!message.empty()) err << "flipride prefs: " << message << "\n";
    if (forWriting && PrefStore::status() != PrefStatus::Saving) {
        err << "flipride prefs: nothing was written: " << PrefStore::notice() << "\n";
        return false;
    }
    return true;
}

std::string checkKnownType(const std::string& key, PrefType type) {
    const auto known = PrefStore::knownType(key);
    if (known && *known != type)
        return "'" + key + "' is " + (*known == PrefType::Int ? "an " : "a ") + prefTypeName(*known) +
               " in this game's save, not " + (type == PrefType::Int ? "an " : "a ") + prefTypeName(type);
    return "";
}

json toJson(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Through the shortest text, so 0.1f exports as 0.1 rather than 0.10000000149.
    if (std::holds_alternative<float>(v)) return std::stod(prefValueText(v));
    return std::get<std::string>(v);
}

// Checks one imported entry; returns its value or a reason.
std::optional<PrefValue> fromJson(const std::string& key, const json& entry, std::string& why) {
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value")) {
        why = "'" + key + "' must be an object with exactly \"type\" and \"value\"";
        return std::nullopt;
    }
    const json& t = entry["type"];
    const auto type = t.is_string() ? parsePrefType(t.get<std::string>()) : std::nullopt;
    if (!type) {
        why = "'" + key + "' has type " + brief(t) + "; it must be \"int\", \"float\" or \"string\"";
        return std::nullopt;
    }
    if (auto known = checkKnownType(key, *type); !known.empty()) {
        why = known;
        return std::nullopt;
    }
    const json& v = entry["value"];
    switch (*type) {
    case PrefType::Int:
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                    : (v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX))
                return int(v.get<std::int64_t>());
        }
        why = "'" + key + "' needs a whole number from -2147483648 to 2147483647, not " + brief(v);
        return std::nullopt;
    case PrefType::Float:
        if (v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= 3.4e38)
            return float(v.get<double>());
        why = "'" + key + "' needs a finite number, not " + brief(v);
        return std::nullopt;
    default:
        if (v.is_string()) return v.get<std::string>();
        why = "'" + key + "' needs a string, not " + brief(v);
        return std::nullopt;
    }
}

int list(std::ostream& out) {
    for (const auto& key : PrefStore::keys()) {
        const auto v = PrefStore::value(key);
        if (!v) continue;
        const bool plainKey = !key.empty() && key.find_first_of(" \t\r\n\"") == std::string::npos;
        out << (plainKey ? key : quoted(key)) << "\t" << prefTypeName(prefTypeOf(*v)) << "\t"
            << (prefTypeOf(*v) == PrefType::String ? quoted(std::get<std::string>(*v)) : prefValueText(*v))
            << "\n";
    }
    return 0;
}

// The game's save format as registered by the game: every key, its type and what it reads
// while absent; composed keys as their fixed word followed by <n>.
int listKnown(std::ostream& out) {
    auto absentText = [](PrefType type) {
        if (type == PrefType::String) return std::string("\"\"");
        return prefValueText(type == PrefType::Int ? PrefValue(0) : PrefValue(0.0f));
    };
    for (const auto& [key, type] : PrefStore::knownKeys())
        out << key << "\t" << prefTypeName(type) << "\t" << absentText(type) << "\n";
    for (const auto& [prefix, type] : PrefStore::knownPrefixes())
        out << prefix << "<n>\t" << prefTypeName(type) << "\t" << absentText(type) << "\n";
    return 0;
}

int exportTo(const std::string& file, std::ostream& out, std::ostream& err) {
    json doc = json::object();
    for (const auto& key : PrefStore::keys())
        if (const auto v = PrefStore::value(key))
            doc[key] = {{"type", prefTypeName(prefTypeOf(*v))}, {"value", toJson(*v)}};
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (file == "-") {
        out << text;
        return 0;
    }
    // Written next to the target and renamed, so a failed export never leaves half a file.
    const std::string tmp = file + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        f.flush();
        if (!f) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return report(err, 1, "cannot write '" + file + "'");
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return report(err, 1, "cannot write '" + file + "': " + ec.message());
    }
    return 0;
}

int importFrom(const std::string& file, const std::string& saveDir, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return report(err, 1, "cannot read '" + file + "'");
    if (fs::file_size(file, ec) > kMaxImportBytes)
        return report(err, 1, "'" + file + "' is larger than 16 MiB");
    std::ifstream f(file, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const json doc = json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) return report(err, 1, "'" + file + "' is not valid JSON; nothing was imported");
    if (!doc.is_object())
        return report(err, 1, "'" + file + "' must hold a JSON object; nothing was imported");
    std::vector<std::pair<std::string, PrefValue>> values;
    for (const auto& [key, entry] : doc.items()) {
        std::string why;
        auto v = fromJson(key, entry, why);
        if (!v) return report(err, 1, file + ": " + why + "; nothing was imported");
        values.emplace_back(key, std::move(*v));
    }
    if (!openStore(saveDir, true, err)) return 1;
    if (!PrefStore::setMany(values)) return report(err, 1, "nothing was written: " + PrefStore::notice());
    return 0;
}

int run(const std::vector<std::string>& args, const std::string& saveDir, std::ostream& out,
        std::ostream& err) {
    auto usage = [&](const std::string& what) {
        return report(err, 2, what + " (usage: flipride " + kUsage + ")");
    };
    if (args.empty()) return usage("needs a command");
    const std::string& cmd = args[0];
    auto wantArgs = [&](std::size_t n) { return args.size() == n; };

    if (cmd == "list") {
        if (!wantArgs(1)) return usage("list takes no arguments");
        openStore(saveDir, false, err);
        return list(out);
    }
    if (cmd == "keys") {
        if (!wantArgs(1)) return usage("keys takes no arguments");
        return listKnown(out);
    }
    if (cmd == "get") {
        if (!wantArgs(2)) return usage("get needs one KEY");
        openStore(saveDir, false, err);
        const auto v = PrefStore::value(args[1]);
        if (!v) return report(err, 1, "no value is stored under '" + args[1] + "'");
        out << prefValueText(*v) << "\n";
        return 0;
    }
    if (cmd == "set") {
        if (!wantArgs(4)) return usage("set needs KEY TYPE VALUE");
        const std::string& key = args[1];
        if (key.empty()) return usage("the key must not be empty");
        const auto type = parsePrefType(args[2]);
        if (!type) return usage("the type must be int, float or string, not '" + args[2] + "'");
        std::string error;
        const auto v = parsePrefValue(*type, args[3], error);
        if (!v) return report(err, 2, "set needs " + error);
        if (auto known = checkKnownType(key, *type); !known.empty()) return report(err, 2, known);
        if (!openStore(saveDir, true, err)) return 1;
        std::visit([&](const auto& x) { setPrefValue(key, x); }, *v);
        if (PrefStore::status() != PrefStatus::Saving)
            return report(err, 1, "not saved: " + PrefStore::notice());
        return 0;
    }
    if (cmd == "export") {
        if (!wantArgs(2)) return usage("export needs one FILE");
        openStore(saveDir, false, err);
        return exportTo(args[1], out, err);
    }
    if (cmd == "import") {
        if (!wantArgs(2)) return usage("import needs one FILE");
        return importFrom(args[1], saveDir, err);
    }
    return usage("unknown command '" + cmd + "'");
}

engine::SubcommandRegistration g_prefs{
    {"prefs", kUsage, [](const std::vector<std::string>& args, const engine::LaunchOptions& common) {
         return runPrefsCommand(args, common.saveDir, std::cout, std::cerr);
     }}};

} // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::string& saveDir, std::ostream& out,
                    std::ostream& err) {
    const int code = run(args, saveDir, out, err);
    PrefStore::close();
    return code;
}

} // namespace platform
