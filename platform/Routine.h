#pragma once
// Timed routines as C++20 coroutines. A routine runs its first step at once when it is called;
// it then waits on NextFrame, Seconds (game time), RealSeconds, WaitUntil or another routine.
// A component owns the routines it starts (Component::StartRoutine); stopping a component's
// routines stops only its own, and deactivating its object stops them.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;           // game or real time to resume at
        std::int64_t sinceFrame = 0;  // never resume in the frame the wait began
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        bool failed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
        // Frames are kept for reuse, per thread and by size: a routine started on every
        // payout costs no heap allocation once one of its size has finished.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine waits until it has finished (it has already run its first step).
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // One scheduler step: resumes the routine if its wait is over. Returns true when finished.
    static bool Step(Handle h, double gameTime, double realTime, std::int64_t frame);

private:
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;

}  // namespace eng
