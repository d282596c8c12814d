#include "platform/ad_sim/ad_draw.h"

#include "engine/render/render_hooks.h"
#include "platform/ad_sim/ad_sim.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <epoxy/gl.h>
#include <stb_easy_font.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// Only clears touch the frame, so no shader, buffer or blend state of the renderer changes.
class Painter {
public:
    explicit Painter(glm::ivec2 size) : size_(size) {
        scissorWasOn_ = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, box_);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
        glEnable(GL_SCISSOR_TEST);
    }
    ~Painter() {
        glScissor(box_[0], box_[1], box_[2], box_[3]);
        glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
        if (!scissorWasOn_) glDisable(GL_SCISSOR_TEST);
    }

    void rect(const AdRect& r, glm::vec3 c) {
        const int x0 = int(std::lround(r.min.x)), y0 = int(std::lround(r.min.y));
        const int x1 = int(std::lround(r.max.x)), y1 = int(std::lround(r.max.y));
        if (x1 <= x0 || y1 <= y0) return;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void frame(const AdRect& r, float w, glm::vec3 c) {
        rect({r.min, {r.max.x, r.min.y + w}}, c);
        rect({{r.min.x, r.max.y - w}, r.max}, c);
        rect({r.min, {r.min.x + w, r.max.y}}, c);
        rect({{r.max.x - w, r.min.y}, r.max}, c);
    }
    // Text centred on a point; `scale` pixels per font unit (letters are 7 units tall).
    void text(const std::string& s, glm::vec2 centre, float scale, glm::vec3 c) {
        std::string t = s;
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char ch) { return char(std::toupper(ch)); });
        std::vector<char> buffer(t.size() * 300 + 64);
        const int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buffer.data(), int(buffer.size()));
        const float width = float(stb_easy_font_width(t.data())) * scale;
        const glm::vec2 origin(centre.x - width / 2, centre.y + 3.5f * scale); // top-left of the letters
        struct Vertex {
            float x, y, z;
            unsigned char rgba[4];
        };
        const auto* v = reinterpret_cast<const Vertex*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            const Vertex* a = v + q * 4;
            float x0 = a[0].x, x1 = a[0].x, y0 = a[0].y, y1 = a[0].y;
            for (int i = 1; i < 4; ++i) {
                x0 = std::min(x0, a[i].x), x1 = std::max(x1, a[i].x);
                y0 = std::min(y0, a[i].y), y1 = std::max(y1, a[i].y);
            }
            rect({{origin.x + x0 * scale, origin.y - y1 * scale},
                  {origin.x + x1 * scale, origin.y - y0 * scale}},
                 c);
        }
    }
    float fit(const std::string& s, float maxWidth, float maxScale) {
        std::string t = s;
        const float w = float(std::max(1, stb_easy_font_width(t.data())));
        return std::min(maxScale, maxWidth / w);
    }
    glm::vec2 size() const { return glm::vec2(size_); }

private:
    glm::ivec2 size_;
    GLboolean scissorWasOn_ = GL_FALSE;
    GLint box_[4] = {0, 0, 0, 0};
    GLfloat clear_[4] = {0, 0, 0, 0};
};

const glm::vec3 white{0.96f, 0.96f, 0.96f};

void drawOverlay(Painter& p, const AdOverlayState& o) {
    const glm::vec2 s = p.size();
    const bool a = o.network == AdNetworkId::A;
    const glm::vec3 backdrop = a ? glm::vec3(0.06f, 0.09f, 0.20f) : glm::vec3(0.17f, 0.06f, 0.19f);
    const glm::vec3 panel = a ? glm::vec3(0.16f, 0.36f, 0.78f) : glm::vec3(0.62f, 0.22f, 0.58f);
    const glm::vec3 accent{1.0f, 0.78f, 0.18f};
    p.rect(o.screen, backdrop);

    const AdRect creative{{s.x * 0.15f, s.y * 0.22f}, {s.x * 0.85f, s.y * 0.78f}};
    p.rect(creative, panel);
    p.frame(creative, std::max(2.0f, s.y * 0.005f), accent);
    const float cx = s.x / 2;
    p.text("Test ad", {cx, s.y * 0.60f}, s.y / 70, white);
    p.text(std::string(adNetworkName(o.network)) + " " + adFormatName(o.format), {cx, s.y * 0.45f}, s.y / 200,
           white);
    p.text(o.adUnitId.empty() ? "(no ad unit)" : o.adUnitId, {cx, s.y * 0.37f}, s.y / 320, white);

    // Progress of the video or the interstitial's time on screen.
    const AdRect bar{{creative.min.x, creative.min.y - s.y * 0.04f},
                     {creative.max.x, creative.min.y - s.y * 0.025f}};
    p.rect(bar, backdrop * 2.0f);
    const double done = o.length > 0 ? 1.0 - o.secondsLeft / o.length : 1.0;
    p.rect({bar.min, {bar.min.x + float(done) * (bar.max.x - bar.min.x), bar.max.y}}, accent);

    const bool rewarded = o.format == AdFormat::RewardedVideo;
    const std::string left = std::to_string(int(std::ceil(o.secondsLeft - 1e-6)));
    std::string corner = rewarded ? "Reward in " + left : "Ends in " + left;
    if (o.completed) corner = rewarded ? "Reward earned" : "";
    if (!corner.empty()) p.text(corner, {s.x * 0.15f, s.y * 0.9f}, s.y / 220, accent);
    p.text("Tap the ad to visit the advertiser", {cx, s.y * 0.1f}, s.y / 360, white * 0.8f);

    p.rect(o.closeButton, white * 0.85f);
    // The cross: small squares along both diagonals.
    const AdRect& c = o.closeButton;
    const float side = c.max.x - c.min.x, dot = side * 0.09f;
    for (int i = 0; i <= 12; ++i) {
        const float t = 0.25f + 0.5f * float(i) / 12.0f;
        for (const glm::vec2 centre : {c.min + glm::vec2(t, t) * side, c.min + glm::vec2(t, 1 - t) * side})
            p.rect({centre - dot / 2, centre + dot / 2}, backdrop);
    }
}

void drawBanner(Painter& p, const BannerState& b) {
    const bool a = b.network == AdNetworkId::A;
    const glm::vec3 fill = a ? glm::vec3(0.20f, 0.42f, 0.85f) : glm::vec3(0.66f, 0.26f, 0.62f);
    p.rect(b.rect, fill);
    const float h = b.rect.max.y - b.rect.min.y, w = b.rect.max.x - b.rect.min.x;
    p.frame(b.rect, std::max(1.0f, h * 0.04f), white);
    p.text(b.label, (b.rect.min + b.rect.max) * 0.5f, p.fit(b.label, w * 0.9f, h / 14), white);
}

struct Registration {
    Registration() { engine::RenderHooks::addOverlay(900, drawAds); }
} g_registration;

} // namespace

void drawAds(glm::ivec2 drawable) {
    const AdOverlayState o = AdSim::get().overlay(drawable);
    const auto banners = AdSim::get().banners(drawable);
    if (!o.visible && banners.empty()) return;
    Painter p(drawable);
    for (const auto& b : banners)
        drawBanner(p, b);
    if (o.visible) drawOverlay(p, o); // a full-screen ad covers the banners, as on a phone
}

} // namespace platform
