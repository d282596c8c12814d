#include "game/bike/ride_stats.h"

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/report.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"

#include <glm/glm.hpp>

using namespace engine;

RideStats& RideStats::current() {
    static RideStats s;
    return s;
}

void RideStats::reset() {
    current() = RideStats{};
}

namespace {

class RideStatsSystem : public Subsystem {
public:
    explicit RideStatsSystem(Engine& e) : engine_(e) { RideStats::reset(); }
    void lateUpdate() override {
        RideStats& s = RideStats::current();
        s.simulatedSeconds = engine_.time().time;
        // The flags are class-wide and outlive a ride; read them only while a bike rides.
        Motorcycle_Controller* bike = Motorcycle_Controller::Instance.get();
        if (!bike || !bike->body) return;
        const glm::vec3 p = bike->body->transform().position();
        s.bikeX = p.x;
        s.bikeY = p.y;
        s.speed = glm::length(bike->body->velocity());
        if (bike->flipDone) ++s.flips;
        // The level manager takes BodyTrigger::finish down in the frame it is raised, so the
        // ride's own lasting flag is read instead. A fall after the line is not a crash of
        // the ride.
        if (run::ride.finishReached && !s.finishSeen) {
            s.finishSeen = true;
            s.finishTime = s.simulatedSeconds;
        }
        if (!s.finishSeen && (Motorcycle_Controller::crashed || Motorcycle_Controller::crash))
            s.crashed = true;
    }

private:
    Engine& engine_;
};

SubsystemRegistration g_stats{"ride stats", engine::SubsystemOrder::RideStats,
                              [](Engine& e) { return std::make_unique<RideStatsSystem>(e); }};

const int g_report = Report::addProvider([](engine::Json& r) {
    const RideStats& s = RideStats::current();
    r["bike"] = {{"x", s.bikeX},
                 {"y", s.bikeY},
                 {"speed", s.speed},
                 {"flips", s.flips},
                 {"crashed", s.crashed},
                 {"finish", s.finishSeen},
                 {"finishTime", s.finishTime},
                 {"simulatedSeconds", s.simulatedSeconds}};
});

} // namespace
