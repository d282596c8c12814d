// Scenario commands for the settings file: `expect setting KEY VALUE` and
// `set setting KEY VALUE`. VALUE is read as JSON (3, true, [1, 2]); a word that is not JSON
// is a text.
#include "engine/core/user_settings.h"
#include "engine/script/scenario.h"

namespace engine {
namespace {

StepResult settingCommand(const ScenarioCommand& c, bool expect, std::string& why) {
    const char* usage = expect ? "expected 'expect setting KEY VALUE'" : "expected 'set setting KEY VALUE'";
    if (c.words.size() != 4) {
        why = usage;
        return StepResult::Fail;
    }
    nlohmann::json want = nlohmann::json::parse(c.words[3], nullptr, false);
    if (want.is_discarded()) want = c.words[3];
    if (!expect) {
        UserSettings::set(c.words[2], want);
        return StepResult::Done;
    }
    const auto found = UserSettings::get(c.words[2]);
    if (found && *found == want) return StepResult::Done;
    why = "expected setting " + c.words[2] + " " + want.dump() + ", found " +
          (found ? found->dump() : std::string("nothing stored"));
    return StepResult::Fail;
}

struct Commands {
    Commands() {
        ScenarioRunner::registerCommand("expect setting",
                                        [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                                            return settingCommand(c, true, why);
                                        });
        ScenarioRunner::registerCommand("set setting",
                                        [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                                            return settingCommand(c, false, why);
                                        });
    }
} g_commands;

} // namespace
} // namespace engine
