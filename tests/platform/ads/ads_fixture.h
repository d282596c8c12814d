#pragma once
// An engine with the simulated ad networks running, and helpers to watch their events.
#include "platform/ad_network_a/ad_network_a.h"
#include "platform/ad_network_b/ad_network_b.h"
#include "platform/ad_sim/ad_sim.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace test {

class AdsFixture : public EngineFixture {
protected:
    platform::AdSim& sim() { return platform::AdSim::get(); }
    // Configuration from JSON text; the test fails if it does not parse.
    void configure(const std::string& json) {
        std::string error;
        auto c = platform::AdConfig::parse(json, error);
        ASSERT_TRUE(c) << error;
        sim().configure(*c);
    }
    double now() { return engine->time().unscaledTime; }
    // Names of the calls (or events) recorded so far.
    static std::vector<std::string> names(const std::vector<platform::AdCall>& list) {
        std::vector<std::string> out;
        for (const auto& c : list)
            out.push_back(c.text());
        return out;
    }
};

} // namespace test
