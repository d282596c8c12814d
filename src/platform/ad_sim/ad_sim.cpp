/*
 * Holds the state behind both simulated networks: load outcomes, timers, queued events, call logs,
 * banners and the one full-screen ad. Time advances through frame, which runs due timers,
 * completes a shown ad whose length has passed and then delivers posted events. An ad goes from
 * open through complete to close, or straight to close when dismissed early, and its callbacks
 * report those steps. Callbacks may call back in here, so timers, closing and delivery take their
 * entry out of the shared state before calling it.
 */
#include "platform/ad_sim/ad_sim.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cstdio>

namespace platform {

const char* adNetworkName(AdNetworkId n) {
    return n == AdNetworkId::A ? "Kelvo" : "Orvex";
}

const char* adFormatName(AdFormat f) {
    switch (f) {
    case AdFormat::ImageInterstitial:
        return "image interstitial";
    case AdFormat::VideoInterstitial:
        return "video interstitial";
    case AdFormat::RewardedVideo:
        return "rewarded video";
    }
    return "ad";
}

std::optional<AdNetworkId> adNetworkFromWord(const std::string& w) {
    if (w == "a") return AdNetworkId::A;
    if (w == "b") return AdNetworkId::B;
    return std::nullopt;
}

std::optional<AdKind> adKindFromWord(const std::string& w) {
    if (w == "banner") return AdKind::Banner;
    if (w == "interstitial") return AdKind::Interstitial;
    if (w == "rewarded") return AdKind::Rewarded;
    return std::nullopt;
}

std::string AdCall::text() const {
    std::string s = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        s += (i ? ", " : "") + args[i];
    return s + ")";
}

AdSim& AdSim::get() {
    static AdSim sim;
    return sim;
}

// Timers, queued events, banners and a shown ad are dropped without running their callbacks.
void AdSim::reset() {
    *this = AdSim{};
}

// Unscaled time keeps ads running while game time is slowed or paused. Without an engine it stays
// 0, so a timer with a positive delay does not come due.
double AdSim::now() const {
    return engine::Engine::exists() ? engine::Engine::current().time().unscaledTime : 0.0;
}

const AdUnitConfig* AdSim::unitConfig(AdNetworkId n, const std::string& unitId) const {
    const auto& m = n == AdNetworkId::A ? config_.adUnits : config_.placements;
    auto it = m.find(unitId);
    return it == m.end() ? nullptr : &it->second;
}

// The outcome goes to the next load of this network and kind, whichever unit asks. An empty
// message makes decide use the configured one.
void AdSim::scriptNext(AdNetworkId n, AdKind k, bool fill, std::string message) {
    scripted_[{int(n), int(k)}].push_back({fill, std::move(message), 0.0});
}

// Unit settings win over the defaults field by field. A scripted outcome replaces the fill chance
// but not the latency.
AdOutcome AdSim::decide(AdNetworkId n, AdKind k, const std::string& unitId) {
    const AdUnitConfig* u = unitConfig(n, unitId);
    AdOutcome o;
    const double lo = u && u->latencyMin ? *u->latencyMin : config_.latencyMin;
    const double hi = u && u->latencyMax ? *u->latencyMax : config_.latencyMax;
    o.latency = hi > lo ? double(engine::Random::range(float(lo), float(hi))) : lo;
    const std::string message = u && u->message ? *u->message : config_.failureMessage;
    auto& queue = scripted_[{int(n), int(k)}];
    if (!queue.empty()) {
        o.fill = queue.front().fill;
        o.message = queue.front().message.empty() ? message : queue.front().message;
        queue.pop_front();
        return o;
    }
    // At a rate of 0.3 a drawn 0.25 fills and a drawn 0.7 does not.
    const double fill = u && u->fill ? *u->fill : config_.fill;
    // Only a partial fill rate draws a random number, so fixed outcomes leave the sequence alone.
    o.fill = fill >= 1.0 || (fill > 0.0 && engine::Random::value() < fill);
    o.message = message;
    return o;
}

double AdSim::showLength(AdFormat f) const {
    return f == AdFormat::ImageInterstitial ? config_.interstitialSeconds : config_.videoSeconds;
}

// Even a zero or negative delay waits for frame to run fn. timerSeq_ keeps timers with equal due
// times in the order they were added.
void AdSim::after(double seconds, std::function<void()> fn) {
    timers_.push_back({now() + std::max(0.0, seconds), timerSeq_++, std::move(fn)});
}

void AdSim::post(std::function<void()> fn) {
    eventQueue_.push_back(std::move(fn));
}

void AdSim::record(AdNetworkId n, std::string name, std::vector<std::string> args) {
    calls_[int(n)].push_back({now(), std::move(name), std::move(args)});
}

void AdSim::recordEvent(AdNetworkId n, std::string name, std::vector<std::string> args) {
    events_[int(n)].push_back({now(), std::move(name), std::move(args)});
}

// A refused ad gets no callback, so the caller has to act on the false.
bool AdSim::open(ShownAd ad) {
    if (shown_) return false;
    Shown s;
    s.length = showLength(ad.format);
    s.start = now();
    s.ad = std::move(ad);
    ++shownCount_[int(s.ad.network)];
    shown_ = std::move(s);
    return true;
}

AdOverlayState AdSim::overlay(glm::ivec2 drawable) const {
    AdOverlayState o;
    if (!shown_) return o;
    o.visible = true;
    o.network = shown_->ad.network;
    o.format = shown_->ad.format;
    o.adUnitId = shown_->ad.adUnitId;
    o.label = std::string("TEST AD - ") + adNetworkName(o.network) + " " + adFormatName(o.format);
    o.length = shown_->length;
    o.completed = shown_->completed;
    // The clamp covers the moment when the length has passed but frame has not yet marked the ad
    // completed.
    o.secondsLeft = shown_->completed ? 0.0 : std::max(0.0, shown_->length - (now() - shown_->start));
    const glm::vec2 size(drawable);
    o.screen = {{0.0f, 0.0f}, size};
    // At 1280x720 the side is 64.8 and the margin 21.6, so the button spans x 1193.6 to 1258.4 and
    // y 633.6 to 698.4, the top right corner.
    const float side = 0.09f * size.y, margin = 0.03f * size.y;
    o.closeButton = {{size.x - margin - side, size.y - margin - side}, {size.x - margin, size.y - margin}};
    return o;
}

bool AdSim::close() {
    if (!shown_) return false;
    // The ad leaves shown_ before onClose runs, so the handler can open the next one.
    Shown s = std::move(*shown_);
    shown_.reset();
    if (s.ad.onClose) s.ad.onClose(s.completed);
    return true;
}

bool AdSim::watchToEnd() {
    if (!shown_) return false;
    // Moving the start back makes the whole length count as elapsed. The ad stays up until close.
    shown_->start = now() - shown_->length;
    if (!shown_->completed) complete();
    return true;
}

// Needs a shown ad that is not completed yet; both callers check this, so onComplete runs once per
// ad.
void AdSim::complete() {
    shown_->completed = true;
    ++completedCount_[int(shown_->ad.network)];
    if (shown_->ad.onComplete) shown_->ad.onComplete();
}

bool AdSim::tapThrough() {
    if (!shown_) return false;
    if (shown_->ad.onTap) shown_->ad.onTap();
    return true;
}

bool AdSim::click(glm::vec2 pixel, glm::ivec2 drawable) {
    if (shown_) {
        const AdOverlayState o = overlay(drawable);
        if (o.closeButton.contains(pixel)) return close();
        return tapThrough(); // a full-screen ad takes every click
    }
    // These are copies without handlers, so a hit is matched back to banners_ by unit and network.
    // A banner without a handler does not take the click, and the search goes on.
    for (const BannerState& b : banners(drawable)) {
        if (!b.rect.contains(pixel)) continue;
        for (auto& [key, banner] : banners_)
            if (banner.state.adUnitId == b.adUnitId && banner.state.network == b.network && banner.onTap) {
                auto tap = banner.onTap; // the handler may take the banner down
                tap();
                return true;
            }
    }
    return false;
}

// A banner already under this key is replaced together with its handler.
void AdSim::putBanner(int key, BannerState state, std::function<void()> onTap) {
    banners_[key] = {std::move(state), std::move(onTap)};
}

void AdSim::removeBanner(int key) {
    banners_.erase(key);
}

std::vector<BannerState> AdSim::banners(glm::ivec2 drawable) const {
    // A landscape phone is about 360 density-independent units tall.
    const float scale = float(drawable.y) / 360.0f;
    const glm::vec2 screen(drawable);
    std::vector<BannerState> out;
    for (const auto& [key, b] : banners_) {
        BannerState s = b.state;
        // At 720 pixels tall the scale is 2, so a 320x50 banner covers 640x100; TopCenter on a
        // 1280 wide screen puts it at x 320, y 620.
        const glm::vec2 size = glm::vec2(s.size) * scale;
        float x = 0.0f, y = 0.0f;
        switch (s.anchor) {
        case ScreenAnchor::TopLeft:
            x = 0, y = screen.y - size.y;
            break;
        case ScreenAnchor::TopCenter:
            x = (screen.x - size.x) / 2, y = screen.y - size.y;
            break;
        case ScreenAnchor::TopRight:
            x = screen.x - size.x, y = screen.y - size.y;
            break;
        case ScreenAnchor::BottomLeft:
            x = 0, y = 0;
            break;
        case ScreenAnchor::BottomCenter:
            x = (screen.x - size.x) / 2, y = 0;
            break;
        case ScreenAnchor::BottomRight:
            x = screen.x - size.x, y = 0;
            break;
        case ScreenAnchor::Center:
            x = (screen.x - size.x) / 2, y = (screen.y - size.y) / 2;
            break;
        }
        s.rect = {{x, y}, {x + size.x, y + size.y}};
        out.push_back(std::move(s));
    }
    return out;
}

void AdSim::frame() {
    const double t = now();
    // Due timers in the order they fall due; a timer may start another one.
    for (int guard = 0; guard < 100000; ++guard) {
        // Searched afresh on each pass, because the last callback may have changed timers_. At t =
        // 2, timers due at 2.0 (seq 5), 2.0 (seq 3) and 1.5 (seq 9) run as 9, 3, 5. The guard
        // keeps a timer that restarts itself with no delay from hanging the frame.
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->due <= t &&
                (due == timers_.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq)))
                due = it;
        if (due == timers_.end()) break;
        auto fn = std::move(due->fn);
        timers_.erase(due);
        fn();
    }
    // Comes before deliver, so events posted by onComplete go out in this same frame. The
    // tolerance absorbs rounding in the subtraction.
    if (shown_ && !shown_->completed && t - shown_->start >= shown_->length - 1e-9) complete();
    deliver();
}

void AdSim::handleInput() {
    if (!engine::Engine::exists()) return;
    const glm::ivec2 drawable = engine::Engine::current().backend().drawableSize();
    // Without a touch screen the mouse already arrives as finger 0; count that press once.
    if (engine::Input::getMouseButtonDown(0) && !engine::Input::mouseActsAsTouch())
        click(engine::Input::mousePosition(), drawable);
    // Touches that begin in the same frame click one after another, so the first may close the ad
    // and the second reach a banner.
    for (const auto& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began) click(touch.position, drawable);
}

void AdSim::deliver() {
    // Events raised by handlers wait for the next delivery point, as they would on a device.
    auto batch = std::move(eventQueue_);
    // A moved-from container has unspecified contents, so it is emptied before handlers post into
    // it.
    eventQueue_.clear();
    for (auto& fn : batch)
        fn();
}

} // namespace platform
