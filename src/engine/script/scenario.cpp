/*
 * Parses scenario scripts, one command per line, and runs them frame by frame until the script
 * ends or a command fails. Verbs map to handlers in one shared table, which has to know a verb
 * before a script that uses it is loaded. Loading splits the lines into words and rejects unknown
 * verbs, so frameBegin() can rely on finding a handler. Each frame it takes up the current command
 * again and goes on until one waits, fails or asks to quit. A failure requests exit code 1,
 * reaching the end requests 0.
 */
#include "engine/script/scenario.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The table is built on the first call, so static objects in other source files can register
// commands in any initialization order.
std::map<std::string, ScenarioHandler>& handlers() {
    static std::map<std::string, ScenarioHandler> h;
    return h;
}

// Accepts a word only if all of it is a finite number: "1.5" passes, while "1.5s", "inf" and
// "1e999" do not.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Looks an object up by path; fills `why` when it is not there.
GameObject* objectAt(const std::string& path, std::string& why) {
    GameObject* go = findByPath(path, true);
    if (!go) why = "expected an object at " + quote(path) + ", found none";
    return go;
}

// n counts the verb too, so n = 3 asks for two arguments. Extra words are let through, and Done
// only means that there are enough.
StepResult argCount(const ScenarioCommand& c, std::size_t n, std::string& why) {
    if (c.words.size() < n) {
        why = "expected " + std::to_string(n - 1) + " argument(s) for '" + c.words[0] + "'";
        return StepResult::Fail;
    }
    return StepResult::Done;
}

void registerBuiltins() {
    auto& h = handlers();
    // The 1e-9 absorbs rounding in the time difference: ten steps of 0.1 add up to just under 1.0,
    // and `wait 1` would then take a frame too many.
    h["wait"] = [](ScenarioRunner& r, const ScenarioCommand& c, std::string& why) {
        double s = 0;
        if (c.words.size() < 2 || !number(c.words[1], s) || s < 0) {
            why = "expected 'wait SECONDS'";
            return StepResult::Fail;
        }
        // Real seconds, so a wait means the same under any time scale.
        return Time::displayTime() - r.commandStartRealTime() >= s - 1e-9 ? StepResult::Done
                                                                          : StepResult::Wait;
    };
    h["frames"] = [](ScenarioRunner& r, const ScenarioCommand& c, std::string& why) {
        double n = 0;
        if (c.words.size() < 2 || !number(c.words[1], n) || n < 0) {
            why = "expected 'frames N'";
            return StepResult::Fail;
        }
        // Started in frame 100, `frames 3` waits in 100, 101 and 102 and is done in 103.
        return double(Time::displayFrameCount() - r.commandStartFrame()) >= n ? StepResult::Done
                                                                              : StepResult::Wait;
    };
    h["key"] = [](ScenarioRunner& r, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 3, why) == StepResult::Fail) return StepResult::Fail;
        const std::string& how = c.words[1];
        const std::string& key = c.words[2];
        if (how == "down") {
            Input::setKey(key, true);
        } else if (how == "up") {
            Input::setKey(key, false);
        } else if (how == "tap") {
            // The key stays down until the next frameBegin() releases it ahead of that frame's
            // commands, so the game gets a frame in which to see the press.
            Input::setKey(key, true);
            r.releaseNextFrame(key);
        } else {
            why = "expected 'key down|up|tap NAME'";
            return StepResult::Fail;
        }
        return StepResult::Done;
    };
    h["axis"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        double v = 0;
        if (c.words.size() < 3 || !number(c.words[2], v)) {
            why = "expected 'axis NAME VALUE'";
            return StepResult::Fail;
        }
        Input::setAxisSource(c.words[1], "script", float(v));
        return StepResult::Done;
    };
    h["click"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 2, why) == StepResult::Fail) return StepResult::Fail;
        GameObject* go = objectAt(c.words[1], why);
        if (!go) return StepResult::Fail;
        if (!go->activeInHierarchy()) {
            why = "expected " + quote(c.words[1]) + " to be active, found it inactive";
            return StepResult::Fail;
        }
        ScenarioWidgets* widgets = Engine::current().subsystem<ScenarioWidgets>();
        if (!widgets) {
            why = "expected a clickable widget at " + quote(c.words[1]) + ", found no UI in this build";
            return StepResult::Fail;
        }
        return widgets->click(*go, why) ? StepResult::Done : StepResult::Fail;
    };
    h["until"] = [](ScenarioRunner& r, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 3, why) == StepResult::Fail) return StepResult::Fail;
        const bool wantActive = c.words[1] == "active";
        if (!wantActive && c.words[1] != "inactive") {
            why = "expected 'until active|inactive PATH [timeout S]'";
            return StepResult::Fail;
        }
        double timeout = 30.0;
        // `timeout S` counts only right after the path; otherwise the limit is 30 seconds. Zero or
        // less leaves a single check.
        if (c.words.size() >= 5 && c.words[3] == "timeout" && !number(c.words[4], timeout)) {
            why = "expected a number of seconds after 'timeout'";
            return StepResult::Fail;
        }
        GameObject* go = findByPath(c.words[2], true);
        // A missing object counts as inactive: `until inactive` succeeds once the object is gone,
        // and `until active` can wait for one that does not exist yet. objectAt() would fail in
        // both cases.
        const bool active = go && go->activeInHierarchy();
        if (active == wantActive) return StepResult::Done;
        if (Time::displayTime() - r.commandStartRealTime() >= timeout) {
            why = "expected " + quote(c.words[2]) + " to become " + c.words[1] + " within " + c.words.back() +
                  " s, found it " + (go ? (active ? "active" : "inactive") : "missing");
            return StepResult::Fail;
        }
        return StepResult::Wait;
    };
    // Both verbs share a handler that reads the wanted state from the second word. Unlike `until`,
    // it checks once and needs the object to exist, even for `expect inactive`.
    h["expect active"] =
        h["expect inactive"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
            if (argCount(c, 3, why) == StepResult::Fail) return StepResult::Fail;
            const bool wantActive = c.words[1] == "active";
            GameObject* go = objectAt(c.words[2], why);
            if (!go) return StepResult::Fail;
            if (go->activeInHierarchy() != wantActive) {
                why = "expected " + quote(c.words[2]) + " " + c.words[1] + ", found it " +
                      (wantActive ? "inactive" : "active");
                return StepResult::Fail;
            }
            return StepResult::Done;
        };
    h["expect text"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 4, why) == StepResult::Fail) return StepResult::Fail;
        GameObject* go = objectAt(c.words[2], why);
        if (!go) return StepResult::Fail;
        ScenarioWidgets* widgets = Engine::current().subsystem<ScenarioWidgets>();
        std::optional<std::string> text = widgets ? widgets->textOf(*go) : std::nullopt;
        if (!text) {
            why = "expected text " + quote(c.words[3]) + " at " + quote(c.words[2]) + ", found no text there";
            return StepResult::Fail;
        }
        if (*text != c.words[3]) {
            why =
                "expected text " + quote(c.words[3]) + " at " + quote(c.words[2]) + ", found " + quote(*text);
            return StepResult::Fail;
        }
        return StepResult::Done;
    };
    h["expect log"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 3, why) == StepResult::Fail) return StepResult::Fail;
        if (!Log::contains(c.words[2])) {
            why = "expected a log line containing " + quote(c.words[2]) + ", found none";
            return StepResult::Fail;
        }
        return StepResult::Done;
    };
    h["expect no"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        // Lookup joins only two words, so `log` has to be checked here. The exact count also
        // catches a text with spaces that was not quoted.
        if (c.words.size() != 4 || c.words[2] != "log") {
            why = "expected 'expect no log \"TEXT\"'";
            return StepResult::Fail;
        }
        for (const auto& line : Log::lines())
            if (line.find(c.words[3]) != std::string::npos) {
                why = "expected no log line containing " + quote(c.words[3]) + ", found " + quote(line);
                return StepResult::Fail;
            }
        return StepResult::Done;
    };
    h["expect scene"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 3, why) == StepResult::Fail) return StepResult::Fail;
        const auto& s = SceneManager::activeScene();
        const std::string& want = c.words[2];
        if (want == std::to_string(s.buildIndex()) || want == s.name()) return StepResult::Done;
        why = "expected scene " + want + ", found " + std::to_string(s.buildIndex()) + " " + quote(s.name());
        return StepResult::Fail;
    };
    h["load scene"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 3, why) == StepResult::Fail) return StepResult::Fail;
        const std::string& s = c.words[2];
        if (s.empty()) {
            why = "expected a scene name or build index, found \"\"";
            return StepResult::Fail;
        }
        int index = -1;
        // All digits means a build index, so `2` loads index 2 and never a scene named "2". `-1`
        // is taken as a name.
        const bool digits = s.find_first_not_of("0123456789") == std::string::npos;
        if (digits) {
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
            if (ec != std::errc() || end != s.data() + s.size()) index = -1; // too big: no such scene
        }
        const bool ok = digits ? index >= 0 && SceneManager::loadScene(index) : SceneManager::loadScene(s);
        if (!ok) {
            why = "expected scene " + quote(s) + " in the build list, found none";
            return StepResult::Fail;
        }
        return StepResult::Done;
    };
    h["screenshot"] = [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
        if (argCount(c, 2, why) == StepResult::Fail) return StepResult::Fail;
        ScenarioScreenshots* shots = Engine::current().subsystem<ScenarioScreenshots>();
        if (!shots) {
            Log::info("screenshot " + c.words[1] + ": nothing was drawn (no renderer)");
            return StepResult::Done;
        }
        if (!shots->scriptScreenshot(c.words[1], why)) Log::warning("screenshot " + c.words[1] + ": " + why);
        return StepResult::Done; // a missing picture is not a failed expectation
    };
    h["quit"] = [](ScenarioRunner&, const ScenarioCommand&, std::string&) {
        Engine::current().requestQuit(0);
        return StepResult::Done;
    };
}

struct Builtins {
    Builtins() { registerBuiltins(); }
} g_builtins;

} // namespace

// The verb is one word or two joined by a single space, the form that lookup builds. Registering a
// verb again replaces its handler.
void ScenarioRunner::registerCommand(const std::string& verb, ScenarioHandler handler) {
    handlers()[verb] = std::move(handler);
}

// Splits at spaces and tabs outside quotes: `expect text HUD "a \"b\"" # note` gives expect, text,
// HUD and a "b". An unclosed quote returns no words and sets error, which is otherwise left
// untouched.
std::vector<std::string> ScenarioRunner::split(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // A # starts a comment only where a word would begin; `a#b` is one word.
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        // Quotes count only at the start of a word, so `a"b` keeps its quote. `""` gives an empty
        // word, which handlers have to expect.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The next character is taken literally, so \n gives the letter n and not a line
                // break.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    w += line[i++];
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return {};
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

bool ScenarioRunner::loadText(const std::string& name, const std::string& text, std::string& error) {
    commands_.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // With CRLF line ends the \r would otherwise become part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string e;
        auto words = split(line, e);
        if (!e.empty()) {
            error = name + ":" + std::to_string(n) + ": " + e;
            return false;
        }
        // Blank and comment lines are dropped after n has counted them, so reported line numbers
        // match the text.
        if (words.empty()) continue;
        // Mirrors the two lookups in frameBegin(). A mistyped verb on the last line is thus
        // reported before anything runs, while wrong arguments show up only when their command is
        // reached.
        const bool known =
            handlers().count(words[0]) || (words.size() > 1 && handlers().count(words[0] + " " + words[1]));
        if (!known) {
            error = name + ":" + std::to_string(n) + ": unknown command '" + words[0] + "'";
            return false;
        }
        commands_.push_back({name, n, std::move(words), line});
    }
    next_ = 0;
    return true;
}

bool ScenarioRunner::load(const std::string& path, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read the script '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return loadText(path, ss.str(), error);
}

void ScenarioRunner::frameBegin() {
    // Releases come before the finished_ check, so a tap in the script's last command does not
    // leave its key down.
    for (const auto& k : pendingUps_)
        Input::setKey(k, false);
    pendingUps_.clear();
    if (finished_) return;
    // Commands that finish at once run back to back within one frame.
    for (int guard = 0; guard < 10000 && next_ < commands_.size(); ++guard) {
        // The loop limit spreads a very long run of instant commands over several frames: after
        // 10000 of them, the next frame goes on from next_.
        const ScenarioCommand& c = commands_[next_];
        // Recorded on the first attempt only, so a waiting command measures from the frame it
        // began in and not from the latest one.
        if (!started_) {
            started_ = true;
            startReal_ = Time::displayTime();
            startFrame_ = Time::displayFrameCount();
        }
        ScenarioHandler* h = nullptr;
        if (c.words.size() > 1) {
            // `expect active X` is found here, while `key down A` has no two-word entry and falls
            // back to "key" below.
            auto it = handlers().find(c.words[0] + " " + c.words[1]);
            if (it != handlers().end()) h = &it->second;
        }
        if (!h) h = &handlers().at(c.words[0]);
        std::string why;
        StepResult r = StepResult::Fail;
        try {
            r = (*h)(*this, c, why);
        } catch (const std::exception& e) {
            // A command that meets a value it cannot take fails the script; it never ends the run.
            why = std::string("cannot run this command (") + e.what() + ")";
        }
        if (r == StepResult::Wait) return;
        // Makes the next command record its own start, even when it runs within the same frame.
        started_ = false;
        if (r == StepResult::Fail) {
            failed_ = finished_ = true;
            failure_ = c.file + ":" + std::to_string(c.line) + ": " + why;
            Log::error(failure_);
            Engine::current().requestQuit(1);
            return;
        }
        ++next_;
        if (Engine::current().quitRequested()) break;
    }
    // A script without commands gets here on its first frame and counts as a success.
    if (next_ >= commands_.size() && !finished_) {
        finished_ = true;
        Engine::current().requestQuit(0);
    }
}

} // namespace engine
