/*
 * Paints the simulated ads for one frame: banners first, then the full-screen ad if one is up.
 * Positions come from AdSim::overlay and AdSim::banners, which AdSim::click also uses for hit
 * testing, so the close button and banners react where they are painted as long as both get the
 * same drawable size. Coordinates are pixels with y growing upwards.
 */
#include "platform/ad_sim/ad_draw.h"

#include "engine/render/overlay_painter.h"
#include "platform/ad_sim/ad_sim.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

using engine::OverlayPainter;

void paint(OverlayPainter& p, const AdRect& r, glm::vec3 c) {
    p.rect(r.min, r.max, c);
}

const glm::vec3 white{0.96f, 0.96f, 0.96f};

void drawOverlay(OverlayPainter& p, const AdOverlayState& o) {
    const glm::vec2 s = p.size();
    const bool a = o.network == AdNetworkId::A;
    const glm::vec3 backdrop = a ? glm::vec3(0.06f, 0.09f, 0.20f) : glm::vec3(0.17f, 0.06f, 0.19f);
    const glm::vec3 panel = a ? glm::vec3(0.16f, 0.36f, 0.78f) : glm::vec3(0.62f, 0.22f, 0.58f);
    const glm::vec3 accent{1.0f, 0.78f, 0.18f};
    paint(p, o.screen, backdrop);

    // On a 1280x720 drawable the panel runs from (192, 158.4) to (1088, 561.6), and the bar below
    // it from y 129.6 to 140.4.
    const AdRect creative{{s.x * 0.15f, s.y * 0.22f}, {s.x * 0.85f, s.y * 0.78f}};
    paint(p, creative, panel);
    p.frame(creative.min, creative.max, std::max(2.0f, s.y * 0.005f), accent);
    const float cx = s.x / 2;
    p.text("Test ad", {cx, s.y * 0.60f}, s.y / 70, white);
    p.text(std::string(adNetworkName(o.network)) + " " + adFormatName(o.format), {cx, s.y * 0.45f}, s.y / 200,
           white);
    p.text(o.adUnitId.empty() ? "(no ad unit)" : o.adUnitId, {cx, s.y * 0.37f}, s.y / 320, white);

    // Progress of the video or the interstitial's time on screen.
    const AdRect bar{{creative.min.x, creative.min.y - s.y * 0.04f},
                     {creative.max.x, creative.min.y - s.y * 0.025f}};
    paint(p, bar, backdrop * 2.0f);
    // A zero length counts as finished, which avoids dividing by zero. With length 15 and 6
    // seconds left, done is 1 - 6/15 = 0.6.
    const double done = o.length > 0 ? 1.0 - o.secondsLeft / o.length : 1.0;
    paint(p, {bar.min, {bar.min.x + float(done) * (bar.max.x - bar.min.x), bar.max.y}}, accent);

    const bool rewarded = o.format == AdFormat::RewardedVideo;
    // Rounds up, so 4.2 seconds left shows 5. The small subtraction keeps rounding noise such as
    // 5.0000001 from showing 6.
    const std::string left = std::to_string(int(std::ceil(o.secondsLeft - 1e-6)));
    std::string corner = rewarded ? "Reward in " + left : "Ends in " + left;
    // A completed ad without a reward clears the text, and the corner is then left empty.
    if (o.completed) corner = rewarded ? "Reward earned" : "";
    if (!corner.empty()) p.text(corner, {s.x * 0.15f, s.y * 0.9f}, s.y / 220, accent);
    p.text("Tap the ad to visit the advertiser", {cx, s.y * 0.1f}, s.y / 360, white * 0.8f);

    paint(p, o.closeButton, white * 0.85f);
    // The cross: small squares along both diagonals.
    const AdRect& c = o.closeButton;
    const float side = c.max.x - c.min.x, dot = side * 0.09f;
    for (int i = 0; i <= 12; ++i) {
        // Runs from 0.25 to 0.75 in 13 steps, which keeps the cross in the middle half of the
        // button.
        const float t = 0.25f + 0.5f * float(i) / 12.0f;
        for (const glm::vec2 centre : {c.min + glm::vec2(t, t) * side, c.min + glm::vec2(t, 1 - t) * side})
            paint(p, {centre - dot / 2, centre + dot / 2}, backdrop);
    }
}

void drawBanner(OverlayPainter& p, const BannerState& b) {
    const bool a = b.network == AdNetworkId::A;
    const glm::vec3 fill = a ? glm::vec3(0.20f, 0.42f, 0.85f) : glm::vec3(0.66f, 0.26f, 0.62f);
    paint(p, b.rect, fill);
    const float h = b.rect.max.y - b.rect.min.y, w = b.rect.max.x - b.rect.min.x;
    p.frame(b.rect.min, b.rect.max, std::max(1.0f, h * 0.04f), white);
    p.text(b.label, (b.rect.min + b.rect.max) * 0.5f, OverlayPainter::fitScale(b.label, w * 0.9f, h / 14),
           white);
}

} // namespace

void drawAds(glm::ivec2 drawable) {
    const AdOverlayState o = AdSim::get().overlay(drawable);
    const auto banners = AdSim::get().banners(drawable);
    // Leaves before a painter is created when there is nothing to show.
    if (!o.visible && banners.empty()) return;
    OverlayPainter p(drawable);
    for (const auto& b : banners)
        drawBanner(p, b);
    if (o.visible) drawOverlay(p, o); // a full-screen ad covers the banners, as on a phone
}

} // namespace platform
