// The scenario commands `set pref` and `expect pref` on a fixture engine.
#include "platform/pref_store.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/script/scenario.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// When loaded is false the script never ran and failure holds the loading error, so tests check
// loaded before looking at failed.
struct Outcome {
    bool loaded;
    bool failed;
    std::string failure;
};

Outcome runScript(const std::string& text) {
    engine::Engine e(std::make_unique<engine::HeadlessBackend>());
    auto runner = std::make_unique<engine::ScenarioRunner>();
    std::string error;
    if (!runner->loadText("s.txt", text, error)) return {false, false, error};
    // The engine takes ownership of the runner, so a plain pointer is kept to ask it for the
    // result. The engine lives until the return, after the failure text has been copied out.
    auto* r = runner.get();
    e.addSubsystem(std::move(runner));
    e.run(20);
    return {true, r->failed(), r->failure()};
}

} // namespace

// The float is stored as 0.5 and expected as 0.50001, so a match allows a small difference; the
// next test shows that 0.51 is already too far off.
TEST(PrefScriptTest, SetThenExpectEachType) {
    PrefStore::openInMemory();
    const auto o = runScript("set pref int Currency 1500\n"
                             "set pref float SVolume 0.5\n"
                             "set pref string PlayerCar \"Moto 2\"\n"
                             "expect pref int Currency 1500\n"
                             "expect pref float SVolume 0.50001\n"
                             "expect pref string PlayerCar \"Moto 2\"\n");
    ASSERT_TRUE(o.loaded) << o.failure;
    EXPECT_FALSE(o.failed) << o.failure;
    EXPECT_EQ(PrefStore::getInt("Currency"), 1500);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "Moto 2");
}

TEST(PrefScriptTest, AFailedExpectationSaysWhatWasFoundOnItsLine) {
    struct Case {
        const char* line;
        const char* failure;
    } cases[] = {
        {"expect pref int Currency 7", "s.txt:2: expected pref Currency int 7, found int 1500"},
        {"expect pref float SVolume 0.51", "s.txt:2: expected pref SVolume float 0.51, found float 0.5"},
        {"expect pref string Currency 1500",
         "s.txt:2: expected pref Currency string \"1500\", found int 1500"},
        {"expect pref int Missing 0", "s.txt:2: expected pref Missing int 0, found nothing stored"},
        {"expect pref int Currency", "s.txt:2: expected 'expect pref int|float|string KEY VALUE'"},
        {"expect pref bool Currency 1", "s.txt:2: expected 'expect pref int|float|string KEY VALUE'"},
        {"set pref int Currency lots", "s.txt:2: expected a whole number for an int, not 'lots'"},
        {"set pref int \"\" 5", "s.txt:2: expected a key, found \"\""},
        {"expect pref int \"\" 5", "s.txt:2: expected a key, found \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PrefStore::openInMemory();
        PrefStore::setFloat("SVolume", 0.5f);
        const auto o = runScript(std::string("set pref int Currency 1500\n") + c.line + "\n");
        // Even the malformed lines load; their errors come up only when the script runs, as a
        // failure and not as a loading error.
        ASSERT_TRUE(o.loaded) << o.failure;
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(o.failure, c.failure);
    }
    PrefStore::close();
}
