// Command-line switch for the collider debug view, and the physics figures of --report.
#include "engine/core/launch.h"
#include "engine/core/report.h"
#include "engine/physics/internal/bullet.h"

namespace engine {
namespace {

OptionRegistration debugOption{{"--physics-debug", "", "draw collider outlines over the scene", nullptr}};

StartupRegistration debugStep{{"physics-debug", 0, [](Engine& e, const LaunchOptions& o) {
                                   // Without a physics subsystem the switch has no effect, and
                                   // startup carries on either way because the step returns true.
                                   if (auto* w = e.subsystem<PhysicsWorld>(); w && o.has("--physics-debug"))
                                       w->impl().debugView = true;
                                   return true;
                               }}};

// The constant exists so that its initializer registers the provider at program start. A report
// made with no engine, or with no physics subsystem, simply has no "physics" entry.
[[maybe_unused]] const int reportToken = Report::addProvider([](nlohmann::json& r) {
    if (!Engine::exists()) return;
    if (auto* w = Engine::current().subsystem<PhysicsWorld>())
        r["physics"] = {{"bodies", w->bodyCount()}, {"contactPairs", w->contactPairCount()}};
});

} // namespace
} // namespace engine
