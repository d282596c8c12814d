#pragma once
// Timed routines on C++20 coroutines. A routine is a member coroutine returning Routine,
// started with Component::startRoutine(), which owns it:
//
//     Routine Panel::show() {
//         co_await wait::seconds(0.5);   // scaled time
//         co_await wait::realtime(2.0);  // unscaled
//         co_await wait::frame();
//         co_await wait::until([&] { return ready; });
//     }
//
// Routines end (their frames are destroyed, never resumed) when their component or object
// is marked for destruction, when the object is deactivated and when the scene unloads.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;

enum class WaitKind { None, Frame, Seconds, Realtime, Until, EndOfFrame, PhysicsStep, Routine };

struct RoutineState;

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

struct RoutineState {
    Routine::Handle handle{};
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double target = 0.0;            // seconds / realtime: the clock value to reach
    std::uint64_t frame = 0;        // frame in which the routine suspended
    std::uint64_t physicsStep = 0;  // physics step count when it suspended
    std::function<bool()> until;
    std::shared_ptr<RoutineState> awaited;
    bool running = false;
    bool done = false;
    bool cancelled = false;
};

// A started routine. Awaiting it waits until it ends, or is cancelled.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->done; }
    bool await_ready() const noexcept { return !state_ || state_->done; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace wait {

struct Awaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline Awaiter seconds(double s) { return {WaitKind::Seconds, s, {}}; }
inline Awaiter realtime(double s) { return {WaitKind::Realtime, s, {}}; }
inline Awaiter frame() { return {WaitKind::Frame, 0.0, {}}; }
inline Awaiter until(std::function<bool()> pred) { return {WaitKind::Until, 0.0, std::move(pred)}; }
inline Awaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
inline Awaiter physicsStep() { return {WaitKind::PhysicsStep, 0.0, {}}; }

} // namespace wait
} // namespace engine
