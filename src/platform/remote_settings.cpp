/*
 * Holds one flat set of named values read from JSON and answers typed lookups, with the caller's
 * fallback where a value is absent or does not fit. A fetch replaces the set at once and queues a
 * completion, while the subscribed handlers hear of it only when deliverPending runs. A failed
 * fetch clears the set, so lookups return to their fallbacks. tick measures the time between
 * fetches and starts a new one when the refresh interval has passed. All of this lives in one
 * unlocked state object, so calls must not overlap between threads.
 */
#include "platform/remote_settings.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

using engine::Log;
using nlohmann::json;

// One finished fetch, successful or not, waiting for the handlers; changed compares with the
// values held just before it.
struct Completion {
    bool fromFile;
    bool changed;
    int response;
};

struct State {
    std::string source;
    json values = json::object();
    std::map<int, RemoteSettings::Handler> handlers;
    int nextToken = 1;
    std::deque<Completion> pending;
    double interval = 0.0;
    double lastFetch = -1.0; // real time of the last fetch seen by tick(); <0 before the first
    // Set by fetch, which is given no time, so that the next tick can record it.
    bool fetchedSinceTick = false;
};

State& state() {
    static State s;
    return s;
}

// The pointer leads into the current values and is valid only until the next fetch or reset
// replaces them.
const json* lookup(std::string_view key) {
    const json& v = state().values;
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

// Replaces the values and queues the completion; a failed read leaves no values at all.
void complete(json values, bool fromFile, int response) {
    State& s = state();
    // Compared before the move. Two failures in a row report a change at most once, as the second
    // finds the values already empty.
    const bool changed = values != s.values;
    s.values = std::move(values);
    s.pending.push_back({fromFile, changed, response});
}

void load(std::string_view text, const std::string& name) {
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::warning("Remote settings: " + name + " is not a JSON object; no remote values this time");
        complete(json::object(), false, RemoteSettings::Malformed);
        return;
    }
    // Settings are flat: nested values are dropped (and never walked, however deep they are).
    json flat = json::object();
    std::size_t dropped = 0;
    for (auto& [key, value] : parsed.items()) {
        if (value.is_structured())
            ++dropped;
        else
            flat[key] = std::move(value);
    }
    Log::info("Remote settings: " + std::to_string(flat.size()) + " values from " + name +
              (dropped ? " (" + std::to_string(dropped) + " nested values ignored)" : ""));
    complete(std::move(flat), true, RemoteSettings::Ok);
}

} // namespace

void RemoteSettings::setSource(const std::string& file) {
    state().source = file;
}
std::string RemoteSettings::source() {
    return state().source;
}

std::string RemoteSettings::userConfigFile() {
    // A variable set to an empty text counts as unset; with neither usable the result is "", which
    // fetch treats as no file.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/flipride/remote-settings.json";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.config/flipride/remote-settings.json";
    return "";
}

void RemoteSettings::fetch() {
    namespace fs = std::filesystem;
    state().fetchedSinceTick = true;
    const std::string& named = state().source;
    std::string file = named.empty() ? userConfigFile() : named;
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        // No user config is the normal case; a file named on the command line must exist.
        if (!named.empty())
            Log::warning("Remote settings: cannot read " + named + "; no remote values this time");
        complete(json::object(), false, Missing);
        return;
    }
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        Log::warning("Remote settings: " + file + " is larger than 1 MiB; no remote values this time");
        complete(json::object(), false, TooLarge);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::warning("Remote settings: cannot read " + file + "; no remote values this time");
        complete(json::object(), false, Missing);
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    load(ss.str(), file);
}

void RemoteSettings::fetchText(std::string_view text, const std::string& name) {
    if (text.size() > kMaxBytes) {
        Log::warning("Remote settings: " + name + " is larger than 1 MiB; no remote values this time");
        complete(nlohmann::json::object(), false, TooLarge);
        return;
    }
    load(text, name);
}

int RemoteSettings::getInt(std::string_view key, int fallback) {
    const json* v = lookup(key);
    // Non-negative numbers are parsed as unsigned, so they get their own range check: 3000000000
    // is above INT_MAX and gives the fallback rather than a wrapped negative value. 5.0 is a
    // floating number and gives the fallback too.
    if (!v || !v->is_number_integer()) return fallback;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u > std::uint64_t(INT_MAX) ? fallback : int(u);
    }
    const auto i = v->get<std::int64_t>();
    return i < INT_MIN || i > INT_MAX ? fallback : int(i);
}

float RemoteSettings::getFloat(std::string_view key, float fallback) {
    const json* v = lookup(key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    return std::isfinite(d) ? float(d) : fallback;
}

bool RemoteSettings::getBool(std::string_view key, bool fallback) {
    const json* v = lookup(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string RemoteSettings::getString(std::string_view key, const std::string& fallback) {
    const json* v = lookup(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

bool RemoteSettings::hasKey(std::string_view key) {
    return lookup(key) != nullptr;
}
std::size_t RemoteSettings::count() {
    return state().values.size();
}

int RemoteSettings::subscribe(Handler handler) {
    State& s = state();
    const int token = s.nextToken++;
    s.handlers.emplace(token, std::move(handler));
    return token;
}

void RemoteSettings::unsubscribe(int token) {
    state().handlers.erase(token);
}

void RemoteSettings::deliverPending() {
    State& s = state();
    while (!s.pending.empty()) {
        // Copied and removed before any handler runs, so a handler may fetch again; that
        // completion joins the queue and is delivered in this same call.
        const Completion c = s.pending.front();
        s.pending.pop_front();
        // A handler may subscribe or unsubscribe others; call only those still there.
        std::vector<int> tokens;
        for (const auto& [t, h] : s.handlers)
            tokens.push_back(t);
        for (int t : tokens) {
            auto it = s.handlers.find(t);
            if (it == s.handlers.end()) continue;
            // Calling a copy keeps the function alive when the handler unsubscribes itself.
            auto handler = it->second;
            handler(c.fromFile, c.changed, c.response);
        }
    }
}

int RemoteSettings::pendingCompletions() {
    return int(state().pending.size());
}

// nextToken keeps counting, so a token from before the reset cannot remove a handler subscribed
// after it.
void RemoteSettings::reset() {
    State& s = state();
    s.source.clear();
    s.values = json::object();
    s.handlers.clear();
    s.pending.clear();
    s.interval = 0.0;
    s.lastFetch = -1.0;
    s.fetchedSinceTick = false;
}

void RemoteSettings::setRefreshInterval(double seconds) {
    // Zero turns the refresh off; negative, infinite and NaN values end up there too.
    state().interval = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}
double RemoteSettings::refreshInterval() {
    return state().interval;
}

void RemoteSettings::tick(double realSeconds) {
    State& s = state();
    // The first tick, and the first after a fetch, only records the time. With an interval of 60
    // and a first tick at 5, a fetch starts at the first tick from 65 on.
    if (s.fetchedSinceTick || s.lastFetch < 0.0) {
        s.fetchedSinceTick = false;
        s.lastFetch = realSeconds;
        return;
    }
    if (s.interval > 0.0 && realSeconds - s.lastFetch >= s.interval) {
        fetch();
        // The fetch above set this flag; left on, it would make the next tick restart the
        // interval.
        s.fetchedSinceTick = false;
        s.lastFetch = realSeconds;
    }
}

} // namespace platform
