#pragma once
// The game's own house ads, no network needed: full-screen panels shown one at a time for
// adTime seconds, and an icon picture drawn once per creation that opens a store page when
// tapped.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "game/ads/ads_run.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

class OfflineAdDealer : public engine::Cloneable<OfflineAdDealer> {
public:
    // Our UI draws shapes and icons, so an icon ad's picture is one of those in a colour.
    struct Picture {
        engine::Image::Shape shape = engine::Image::Shape::RoundedRect;
        engine::Image::Icon icon = engine::Image::Icon::None;
        glm::vec4 color{1.0f};
    };

    std::vector<engine::Ref<engine::GameObject>> fullScreenAds;
    std::vector<Picture> iconAds;
    std::vector<std::string> iconAdLinks;
    engine::Ref<engine::Image> iconAdsPlace;
    float adTime = 5.0f;
    int randomAd = 0;
    static inline engine::Ref<OfflineAdDealer>& Instance = run::ads.offlineDealer;

    void ShowFullScreenAd();
    void ShowIconAd();
    void OnClickOnIconAd();
    engine::Routine ShowRandomFullScreenAd();
    engine::Routine ShowRandomIconAd();

    void onCreate() override;
};
