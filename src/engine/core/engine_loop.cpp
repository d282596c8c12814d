/*
 * Advances the game by one display frame at a time. run() repeats frame(), which reads the elapsed
 * time and then either redraws a held frame or runs one or more game frames. A game frame sets the
 * clock in time_, starts new components, catches up on physics, updates, resumes routines, runs
 * delayed calls, draws, and then destroys objects and changes scenes. Destroys and scene changes
 * come after the passes that walk live_, so the list is compacted while no pass is using it. The
 * Time functions at the end read the same time_ through the current engine.
 */
#include "engine/core/engine.h"

#include "engine/backend/backend.h"
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------
// The frame

void Engine::frame() {
    // Whole ticks, so the same frames add up the same clock in a recording and its playback.
    double real = std::max(0.0, backend_->frameSeconds());
    // What doesn't fit the grid stays in windowTickCarry. With no refresh interval known and no
    // carry, 5.4 ms counts as 5 ms and 0.4 ms goes to the next frame.
    if (backend_->measuresFrames())
        real = ticksToSeconds(windowFrameTicks(real, backend_->refreshSeconds(), time_.windowTickCarry));
    time_.displayTime += real;
    ++time_.displayFrames;
    std::size_t due = 1;
    // With nothing due, displayTime and displayFrames have already advanced, but frameCount and
    // the game's clock have not.
    if (pacer_ && (due = pacer_->framesDue(real)) == 0) {
        heldFrame();
        return;
    }
    // A frame always runs; the further ones of a display frame stop once the game quits.
    for (std::size_t i = 0; i < due && (i == 0 || !quitRequested_); ++i)
        gameFrame(real, i + 1 == due && (!pacer_ || pacer_->drawsFrames()));
}

void Engine::gameFrame(double real, bool draw) {
    auto& t = time_;
    FrameTicks ticks;
    // Ticks from a source are taken as they are: the time scale and maximumDeltaTime don't apply,
    // and scaledTickCarry stays untouched. When it has none left, the measured time takes over in
    // this same frame.
    if (!frameTimeSource_ || !frameTimeSource_->nextFrame(ticks)) {
        ticks.real = toTicks(real);
        ticks.game = scaledTicks(ticks.real, t.maximumDeltaTime, t.timeScale, t.scaledTickCarry);
    }
    t.unscaledDeltaTicks = ticks.real;
    t.deltaTicks = ticks.game;
    t.unscaledDeltaTime = ticksToSeconds(ticks.real);
    t.unscaledTime += t.unscaledDeltaTime;
    t.deltaTime = ticksToSeconds(ticks.game);
    t.time += t.deltaTime;
    ++t.frameCount;

    Input::beginFrame();
    backend_->pumpEvents(*this);
    for (auto& s : subsystems_)
        s->frameBegin();

    // Runs before physics and updates, since those passes skip components that have not started.
    startPass();

    // Physics steps that the scaled time since the last one allows.
    while (t.fixedDeltaTime > 0.0 && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        // With a step of 0.02 s, fixedTime 1.00 and time 1.05, the loop steps to 1.02 and 1.04 and
        // leaves 0.01 s for later. The 1e-9 keeps rounding in the sums from putting off a step
        // that is due.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        fixedPass();
        for (auto& s : subsystems_)
            s->physicsStep(t.fixedDeltaTime);
        ++t.physicsSteps;
        t.inFixedStep = false;
        // The step is counted and inFixedStep is off by now: resumeRoutines compares with
        // physicsSteps, and the woken routines read the frame's time rather than the step's.
        resumeRoutines(WaitKind::PhysicsStep);
    }

    updatePass();
    resumeRoutines(WaitKind::Frame);
    runDelayedCalls();
    latePass();
    for (auto& s : subsystems_)
        s->lateUpdate();

    if (draw) drawFrame();
    resumeRoutines(WaitKind::EndOfFrame);

    flushDestroys();
    processPendingScene();
    compactLive();
    for (auto& s : subsystems_)
        s->frameEnd();
}

// Draws without advancing the game: no game time, physics, routines or delayed calls; only
// the components that ask for it update, and subsystems get heldFrame instead of their
// frame hooks (a ride's controls, IK and the rest stay as the last game frame left them). Destroys and scene
// changes still happen, so a seek asked for while paused reloads its scene.
void Engine::heldFrame() {
    auto& t = time_;
    t.held = true;
    // Updates in a held frame see a delta of 0. The last game frame's deltas are put back after
    // drawing.
    const double keptDelta = t.deltaTime, keptUnscaled = t.unscaledDeltaTime;
    t.deltaTime = t.unscaledDeltaTime = 0.0;
    Input::beginFrame();
    backend_->pumpEvents(*this);
    for (auto& s : subsystems_)
        s->heldFrame();
    heldPass();
    drawFrame();
    t.deltaTime = keptDelta;
    t.unscaledDeltaTime = keptUnscaled;
    t.held = false;
    flushDestroys();
    processPendingScene();
    compactLive();
}

void Engine::drawFrame() {
    for (auto& s : subsystems_)
        s->renderOffscreen();
    backend_->beforeDrawing();
    for (auto& s : subsystems_)
        s->render();
    backend_->present();
}

void Engine::heldPass() {
    // The size is read once and entries are reached by index, so a component appended by a
    // callback waits for the next pass, and a reallocation of live_ does no harm. The other passes
    // work the same way.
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
        // A limit of 0 means no limit, for frames as for seconds.
        if (maxFrames && frames >= maxFrames) break;
        if (maxRealSeconds > 0.0 && time_.displayTime >= maxRealSeconds - 1e-9) break;
        backend_->waitOutShortFrame();
    }
}

void Engine::requestQuit(int exitCode) {
    // The first request decides the exit code; later ones don't change it.
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
}

void Engine::applicationQuit() {
    if (quitDone_) return;
    quitDone_ = true;
    // Unlike in the frame passes, the size is read again each time, and components that are
    // disabled or not yet started are told too.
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
            // Set before the call, so a nested pass could not start the component twice.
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
    // Entries have moved up, so the index each component keeps of its own place must be written
    // anew.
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
    // The lower bound keeps the physics loop in gameFrame from being switched off or needing a
    // huge number of tiny steps.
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
