#pragma once
// Scenario scripts: a line-based language that drives a run (docs/scenario-scripts.md).
// The runner is an engine subsystem; it executes commands at the start of each frame until
// one has to wait. Other layers add commands (prefs, ads) through registerCommand().
#include "engine/core/engine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScenarioCommand {
    std::string file;
    int line = 0;
    std::vector<std::string> words; // the command split into words, quotes removed
    std::string text;               // the line as written
};

enum class StepResult { Done, Wait, Fail };

class ScenarioRunner;
// A handler runs every frame until it returns Done or Fail; on Fail it sets `why`
// ("expected ..., found ...").
using ScenarioHandler = std::function<StepResult(ScenarioRunner&, const ScenarioCommand&, std::string& why)>;

// What the widget layer offers scripts ("click", "expect text"); a subsystem that derives
// from it is found on the engine. Without one, scripts cannot click or read texts.
class ScenarioWidgets {
public:
    virtual ~ScenarioWidgets() = default;
    // Clicks the widget on `target`; false with a reason when it cannot be clicked.
    virtual bool click(GameObject& target, std::string& why) = 0;
    // The text shown by `target`, or nothing when it shows none.
    virtual std::optional<std::string> textOf(GameObject& target) = 0;
};

// What the renderer offers scripts ("screenshot").
class ScenarioScreenshots {
public:
    virtual ~ScenarioScreenshots() = default;
    // Writes a screenshot of the last drawn frame; false with a reason when it cannot.
    virtual bool scriptScreenshot(const std::string& file, std::string& why) = 0;
};

class ScenarioRunner : public Subsystem {
public:
    // Two-word commands ("expect pref") are looked up before one-word ones ("wait").
    static void registerCommand(const std::string& verb, ScenarioHandler handler);

    // Parses a script; false with "FILE:LINE: reason" in error.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& name, const std::string& text, std::string& error);
    static std::vector<std::string> split(const std::string& line, std::string& error);

    void frameBegin() override;
    void heldFrame() override { frameBegin(); } // a script drives a paused ride too
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

    // For handlers: when the current command started, in real seconds and in frames.
    double commandStartRealTime() const { return startReal_; }
    std::uint64_t commandStartFrame() const { return startFrame_; }
    // Releases a key on the next frame (key tap).
    void releaseNextFrame(const std::string& key) { pendingUps_.push_back(key); }

private:
    std::vector<ScenarioCommand> commands_;
    std::size_t next_ = 0;
    bool started_ = false; // the current command has begun
    double startReal_ = 0.0;
    std::uint64_t startFrame_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    std::string failure_;
    std::vector<std::string> pendingUps_;
};

} // namespace engine
