/*
 * Suspends and resumes routines from outside: an await_suspend only records in the promise what is
 * being waited for, and Step later compares that record with the given times and frame and resumes
 * the coroutine once it is met. A routine that awaits another owns it through its promise, so Step
 * goes down the chain of children before it resumes a parent. Coroutine frames come from
 * per-thread free lists, which the promise's operator new and operator delete share.
 */
#include "platform/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace eng {

namespace {

// Size classes of kFrameGrain bytes; larger frames go straight to the heap.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// Plain, so it may still be read while the thread's caches are being torn down.
thread_local bool t_cacheClosed = false;

struct FrameCache {
    std::array<FreeFrame*, kFrameClasses> free{};
    ~FrameCache() {
        t_cacheClosed = true;
        for (FreeFrame*& head : free)
            while (FreeFrame* f = head) {
                head = f->next;
                ::operator delete(f);
            }
    }
};

thread_local FrameCache t_frames;

// Rounds up to whole grains and counts from zero: 64 bytes give class 0, 65 give 1, 2048 give 31,
// and 2049 give 32, which is past the last list.
std::size_t FrameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain - 1;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses || t_cacheClosed) return ::operator new(size);
    FreeFrame*& head = t_frames.free[c];
    if (FreeFrame* f = head) {
        head = f->next;
        return f;
    }
    // The full size of the class is allocated, not just size, so that any later frame of the class
    // fits the block: 100 bytes take 128.
    return ::operator new((c + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    // A frame ending after its thread's cache has gone (a static torn down at exit) is freed.
    if (c >= kFrameClasses || t_cacheClosed) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_frames.free[c];
    t_frames.free[c] = f;
}

// The exception stops here and does not reach the caller of Step. The coroutine goes on to its
// final suspend and counts as done; only the failed flag tells it from a normal end.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

static std::int64_t CurrentFrame() {
    Engine* e = Engine::Current();
    return e ? e->time().frameCount : 0;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.sinceFrame = CurrentFrame();
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    Engine* e = Engine::Current();
    p.wait = WaitKind::GameTime;
    // Begun at time 2.0 with 0.5 seconds, the wait ends in the first later frame whose time is at
    // least 2.5; zero seconds still wait for the next frame.
    p.until = (e ? e->time().time : 0.0) + seconds;
    p.sinceFrame = CurrentFrame();
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    Engine* e = Engine::Current();
    p.wait = WaitKind::RealTime;
    p.until = (e ? e->time().realtimeSinceStartup : 0.0) + seconds;
    p.sinceFrame = CurrentFrame();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.predicate = std::move(predicate);
    p.sinceFrame = CurrentFrame();
}

void Routine::await_suspend(Handle parent) noexcept {
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.child = Release();
    p.sinceFrame = CurrentFrame();
}

bool Routine::Step(Handle h, double gameTime, double realTime, std::int64_t frame) {
    if (!h || h.done()) return true;
    auto& p = h.promise();
    switch (p.wait) {
        case WaitKind::None:
            break;
        case WaitKind::NextFrame:
            if (frame <= p.sinceFrame) return false;
            break;
        case WaitKind::GameTime:
            if (frame <= p.sinceFrame || gameTime < p.until) return false;
            break;
        case WaitKind::RealTime:
            if (frame <= p.sinceFrame || realTime < p.until) return false;
            break;
        case WaitKind::Until:
            if (frame <= p.sinceFrame || !p.predicate()) return false;
            break;
        case WaitKind::Child:
            // A child that finishes in this step is destroyed at once, and the parent goes on in
            // the same frame.
            if (p.child && !Step(p.child, gameTime, realTime, frame)) return false;
            if (p.child) {
                p.child.destroy();
                p.child = {};
            }
            break;
    }
    // Cleared before resume(), because the body may record its next wait while it runs; clearing
    // afterwards would wipe that out.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

}  // namespace eng
