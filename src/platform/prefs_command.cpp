/*
 * Runs one command-line request against the save and turns the outcome into an exit code.
 * Arguments are checked first, then the store is opened if the command needs it, through a copy
 * for reading or for real for writing; results go to the output stream and complaints to the error
 * stream. The store is shared by the whole process, so it must be opened before values are read or
 * set, and it is closed once the request has returned. After a write the store is asked whether it
 * took it, since it can also hold values in memory.
 */
#include "platform/prefs_command.h"

#include "engine/core/launch.h"
#include "platform/pref_store.h"
#include "platform/pref_text.h"
#include "platform/prefs_import.h"
#include "platform/safe_file.h"

#include <nlohmann/json.hpp>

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

// Hands the code back so that a caller can print and return in one statement.
int report(std::ostream& err, int code, const std::string& message) {
    err << "flipride prefs: " << message << "\n";
    return code;
}

std::string quoted(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Opens the save. Reading commands see it through a copy and change nothing, not even for a
// damaged file or a missing folder; writing ones open it for real.
bool openStore(const std::string& saveDir, bool forWriting, std::ostream& err) {
    const std::string path = saveDir + "/save.db";
    std::string message;
    if (!forWriting) {
        // A failed read is reported but still counts as success, so the command goes on with what
        // the store holds, which may be nothing.
        if (!PrefStore::openForReading(path, message)) err << "flipride prefs: " << message << "\n";
        return true;
    }
    std::error_code ec;
    // A failure here is not looked at: the status after opening decides whether the save can be
    // written.
    fs::create_directories(saveDir, ec);
    PrefStore::open(path, message);
    if (!message.empty()) err << "flipride prefs: " << message << "\n";
    // With any other status a write may stay in memory and be lost when this process ends, so the
    // command stops before setting anything.
    if (PrefStore::status() != PrefStatus::Saving) {
        err << "flipride prefs: nothing was written: " << PrefStore::notice() << "\n";
        return false;
    }
    return true;
}

json toJson(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Through the shortest text, so 0.1f exports as 0.1 rather than 0.10000000149.
    if (std::holds_alternative<float>(v)) return std::stod(prefValueText(v));
    return std::get<std::string>(v);
}

int list(std::ostream& out) {
    for (const auto& key : PrefStore::keys()) {
        const auto v = PrefStore::value(key);
        if (!v) continue;
        // Keys holding blanks, line breaks or quotes are printed as JSON strings, so that a line
        // splits into exactly three fields at its tabs. String values are quoted too, which tells
        // the string "1500" from the int 1500.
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
    // Starting from an object makes an empty save export as {} instead of null, which the importer
    // would refuse.
    json doc = json::object();
    for (const auto& key : PrefStore::keys())
        if (const auto v = PrefStore::value(key))
            doc[key] = {{"type", prefTypeName(prefTypeOf(*v))}, {"value", toJson(*v)}};
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (file == "-") {
        out << text;
        return 0;
    }
    std::string why;
    if (!writeFileSafely(file, text, why)) return report(err, 1, "cannot write '" + file + "': " + why);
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
    std::string why;
    // The whole file is parsed and checked before the save is opened, so a bad import leaves no
    // new folder or changed entry behind.
    const auto values = parsePrefsImport(ss.str(), file, why);
    if (!values) return report(err, 1, why + "; nothing was imported");
    if (!openStore(saveDir, true, err)) return 1;
    if (!PrefStore::setMany(*values)) return report(err, 1, "nothing was written: " + PrefStore::notice());
    return 0;
}

int run(const std::vector<std::string>& args, const std::string& saveDir, std::ostream& out,
        std::ostream& err) {
    auto usage = [&](const std::string& what) {
        return report(err, 2, what + " (usage: flipride " + kUsage + ")");
    };
    if (args.empty()) return usage("needs a command");
    const std::string& cmd = args[0];
    // The count includes the command itself, so set with KEY, TYPE and VALUE is 4.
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
        // Refused before the store is opened, so a wrong type cannot create the save folder or
        // replace an entry that the game reads as another type.
        if (auto known = checkKnownType(key, *type); !known.empty()) return report(err, 2, known);
        if (!openStore(saveDir, true, err)) return 1;
        // The visitor gets an int, a float or a string, and overload resolution picks the matching
        // setter. The setters return nothing, so the status is checked afterwards to learn whether
        // the write reached the file.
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
    // The code is held while the store is closed, so the early returns in run need no close of
    // their own. The close also runs after usage errors and after keys, where nothing was opened.
    const int code = run(args, saveDir, out, err);
    PrefStore::close();
    return code;
}

} // namespace platform
