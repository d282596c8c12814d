#include "engine/core/engine.h"

#include "engine/backend/backend.h"
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------
// The frame

void Engine::frame() {
    const double real = std::max(0.0, backend_->frameSeconds());
    time_.displayTime += real;
    ++time_.displayFrames;
    if (!pacer_) {
        gameFrame(real, std::min(real, time_.maximumDeltaTime) * time_.timeScale, true);
        return;
    }
    const std::size_t due = pacer_->framesDue(real);
    if (due == 0) {
        heldFrame();
        return;
    }
    for (std::size_t i = 0; i < due && !quitRequested_; ++i) {
        const FramePacer::GameFrame f = pacer_->nextFrame();
        gameFrame(std::max(0.0, f.unscaledDeltaTime), std::max(0.0, f.deltaTime),
                  i + 1 == due && pacer_ && pacer_->drawsFrames());
        if (!pacer_) break; // the pacer let go (its replay ended): the next frame is the backend's
    }
}

void Engine::gameFrame(double real, double scaledDelta, bool draw) {
    auto& t = time_;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.deltaTime = scaledDelta;
    t.time += t.deltaTime;
    ++t.frameCount;

    Input::beginFrame();
    backend_->pumpEvents(*this);
    for (auto& s : subsystems_)
        s->frameBegin();

    startPass();

    // Physics steps that the scaled time since the last one allows.
    while (t.fixedDeltaTime > 0.0 && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        fixedPass();
        for (auto& s : subsystems_)
            s->physicsStep(t.fixedDeltaTime);
        ++t.physicsSteps;
        t.inFixedStep = false;
        resumeRoutines(WaitKind::PhysicsStep);
    }

    updatePass();
    resumeRoutines(WaitKind::Frame);
    runDelayedCalls();
    latePass();
    for (auto& s : subsystems_)
        s->lateUpdate();

    if (draw) {
        for (auto& s : subsystems_)
            s->render();
        backend_->present();
    }
    resumeRoutines(WaitKind::EndOfFrame);

    flushDestroys();
    processPendingScene();
    compactLive();
    for (auto& s : subsystems_)
        s->frameEnd();
}

// Draws without advancing the game: no game time, physics, routines or delayed calls, and
// only the components that ask for it update. Destroys and scene changes still happen, so
// a seek asked for while paused reloads its scene.
void Engine::heldFrame() {
    auto& t = time_;
    t.held = true;
    const double keptDelta = t.deltaTime, keptUnscaled = t.unscaledDeltaTime;
    t.deltaTime = t.unscaledDeltaTime = 0.0;
    Input::beginFrame();
    backend_->pumpEvents(*this);
    for (auto& s : subsystems_)
        s->frameBegin();
    heldPass();
    for (auto& s : subsystems_)
        s->lateUpdate();
    for (auto& s : subsystems_)
        s->render();
    backend_->present();
    t.deltaTime = keptDelta;
    t.unscaledDeltaTime = keptUnscaled;
    t.held = false;
    flushDestroys();
    processPendingScene();
    compactLive();
    for (auto& s : subsystems_)
        s->frameEnd();
}

void Engine::heldPass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->updatesInHeldFrames() && c->isActiveAndEnabled())
            c->onUpdate();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->updatesInHeldFrames() && c->isActiveAndEnabled())
            c->onLateUpdate();
}

void Engine::run(std::uint64_t maxFrames, double maxRealSeconds) {
    std::uint64_t frames = 0;
    while (!quitRequested_) {
        frame();
        ++frames;
        if (maxFrames && frames >= maxFrames) break;
        if (maxRealSeconds > 0.0 && time_.displayTime >= maxRealSeconds - 1e-9) break;
    }
}

void Engine::requestQuit(int exitCode) {
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
}

void Engine::applicationQuit() {
    if (quitDone_) return;
    quitDone_ = true;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && !c->destroyMarked_ && c->owner_->activeInHierarchy()) c->onApplicationQuit();
    }
}

void Engine::startPass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        }
    }
}

void Engine::fixedPass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->isActiveAndEnabled()) c->onFixedUpdate();
}

void Engine::updatePass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->isActiveAndEnabled()) c->onUpdate();
}

void Engine::latePass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->isActiveAndEnabled()) c->onLateUpdate();
}

void Engine::compactLive() {
    if (!liveDirty_) return;
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    for (std::size_t i = 0; i < live_.size(); ++i)
        live_[i]->liveIndex_ = i;
    liveDirty_ = false;
}

// ---------------------------------------------------------------------------------------
// Time

float Time::deltaTime() {
    auto& t = Engine::current().time();
    return float(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() {
    return float(Engine::current().time().unscaledDeltaTime);
}
double Time::time() {
    auto& t = Engine::current().time();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() {
    return Engine::current().time().unscaledTime;
}
float Time::fixedDeltaTime() {
    return float(Engine::current().time().fixedDeltaTime);
}
void Time::setFixedDeltaTime(float dt) {
    Engine::current().time().fixedDeltaTime = std::max(1e-4f, dt);
}
float Time::timeScale() {
    return float(Engine::current().time().timeScale);
}
void Time::setTimeScale(float s) {
    Engine::current().time().timeScale = std::max(0.0f, s);
}
std::uint64_t Time::frameCount() {
    return Engine::current().time().frameCount;
}
double Time::displayTime() {
    return Engine::current().time().displayTime;
}
std::uint64_t Time::displayFrameCount() {
    return Engine::current().time().displayFrames;
}

} // namespace engine
