#pragma once
// A headless engine with an in-memory save, the simulated ad networks, and a scene holding the
// ad holder (with the ids below as its fallbacks) and the facade, the way the first scene has
// them. Consent is given unless a test says otherwise.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/ads/ads_starter.h"
#include "game/ads/dozen_video_manager.h"
#include "game/ads/rewarded_video_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/ad_network_a/ad_network_a.h"
#include "platform/ad_network_b/ad_network_b.h"
#include "platform/ad_sim/ad_sim.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"
#include "platform/remote_settings.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace adstest {

using namespace engine;
using platform::AdNetworkA;
using platform::AdNetworkB;
using platform::AdSim;

class AdsGameFixture : public test::EngineFixture {
protected:
    AdsGameFixture() {
        platform::PrefStore::openInMemory();
        platform::Analytics::openInMemory();
        platform::RemoteSettings::reset();
        Log::clear();
        platform::PrefStore::setInt(SaveKeys::Privacy, 1);
    }
    ~AdsGameFixture() override {
        engine.reset();
        platform::RemoteSettings::reset();
        platform::PrefStore::close();
    }

    void configure(const std::string& json) {
        std::string error;
        auto c = platform::AdConfig::parse(json, error);
        ASSERT_TRUE(c) << error;
        AdSim::get().configure(*c);
    }

    // The ad objects of the first scene, plus whatever `extra` adds.
    void loadAdsScene(std::function<void(Scene&)> extra = {}) {
        loadScene([extra](Scene& s) {
            auto& a = s.createObject("AdsStarter").addComponent<AdsStarter>();
            a.default_kelvoAppID = "kv-app~game";
            a.default_orvexAppID = "orvex-game";
            a.default_smallBannerID = "game/small";
            a.default_mediumBannerID = "game/medium";
            a.default_largeBannerID = "game/large";
            a.default_orvexBannerID = "banner";
            a.default_imageInterID = "game/image";
            a.default_orvexImageID = "interstitial";
            a.default_videoInterID = "game/video";
            a.default_orvexVideoID = "video";
            a.default_KelvoRewardedID = "game/rewarded";
            a.default_orvexRewardedID = "rewardedVideo";
            a.default_smallBannerPosition = platform::AdPosition::Bottom;
            s.createObject("AdsController").addComponent<AdsController>();
            if (extra) extra(s);
        });
    }
    AdsStarter& ads() { return *AdsStarter::Instance; }
    AdsController& facade() { return *AdsController::Instance; }

    // Remote values as JSON text, delivered at the end of the next frame.
    void remote(const std::string& json) {
        platform::RemoteSettings::fetchText(json);
        frames(1);
    }
    // Starts both networks and waits until the first ads have had time to load.
    void startAds() {
        remote("{}");
        ads().InitAds();
        runFor(AdsStarter::requestDelay + 1.5);
    }

    static std::vector<std::string> texts(const std::vector<platform::AdCall>& list) {
        std::vector<std::string> out;
        for (const auto& c : list)
            out.push_back(c.text());
        return out;
    }
    static bool has(const std::vector<platform::AdCall>& list, const std::string& text) {
        const auto t = texts(list);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    static int count(const std::vector<platform::AdCall>& list, const std::string& text) {
        const auto t = texts(list);
        return int(std::count(t.begin(), t.end(), text));
    }
    static std::string joined(const std::vector<platform::AdCall>& list) {
        std::string out;
        for (const auto& t : texts(list))
            out += t + "\n";
        return out;
    }
    platform::AdOverlayState overlay() { return AdSim::get().overlay({1280, 720}); }
};

} // namespace adstest
