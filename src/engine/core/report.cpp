/*
 * Gathers engine figures, stored values and callback results into one JSON object and writes it to
 * a file. Providers and values live in one function-local static, apart from the engine, so both
 * can be added before an engine exists. build() layers the sources in a fixed order (engine and
 * log figures, stored values, providers), so a later one can replace a key set by an earlier one.
 */
#include "engine/core/report.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <fstream>
#include <map>

namespace engine {
namespace {
struct ReportState {
    std::map<int, Report::Provider> providers;
    nlohmann::json values = nlohmann::json::object();
    int next = 1;
};
ReportState& rs() {
    static ReportState s;
    return s;
}
} // namespace

int Report::addProvider(Provider p) {
    auto& s = rs();
    s.providers[s.next] = std::move(p);
    // Tokens start at 1 and keep counting after removeProvider() and clear(), so an old token does
    // not match a newer provider.
    return s.next++;
}

void Report::removeProvider(int token) { rs().providers.erase(token); }

void Report::set(const std::string& key, nlohmann::json value) { rs().values[key] = std::move(value); }

nlohmann::json Report::build() {
    nlohmann::json r = nlohmann::json::object();
    if (Engine::exists()) {
        auto& e = Engine::current();
        const auto& t = e.time();
        r["frames"] = t.frameCount;
        r["scaledTime"] = t.time;
        r["realTime"] = t.unscaledTime;
        r["physicsSteps"] = t.physicsSteps;
        r["scene"] = {{"index", e.activeScene().buildIndex()}, {"name", e.activeScene().name()}};
        r["exitCode"] = e.exitCode();
    }
    r["warnings"] = Log::warningCount();
    r["errors"] = Log::errorCount();
    for (auto& [k, v] : rs().values.items()) r[k] = v;
    // The map iterates by ascending token; each provider gets the whole object and can read or
    // change what is already there.
    for (auto& [token, p] : rs().providers) p(r);
    return r;
}

bool Report::write(const std::string& path, std::string* error) {
    std::ofstream f(path, std::ios::trunc);
    if (!f) {
        if (error) *error = "cannot write the report file '" + path + "'";
        return false;
    }
    f << build().dump(2) << "\n";
    return bool(f);
}

void Report::clear() {
    rs().providers.clear();
    rs().values = nlohmann::json::object();
}

} // namespace engine
