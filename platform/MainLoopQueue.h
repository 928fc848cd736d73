#pragma once
// Hands work from any thread to the main loop. Post may be called from any thread; the engine
// drains the queue at one fixed point of every frame (see the frame order in Engine.h), on the
// main thread, running the work in the order it was posted. Work posted while the queue drains
// waits for the next frame, so a drain always ends.
//
// A worker that raises happenings on a thread of its own registers a source: the queue tells it
// which drain is next before draining, and in lockstep (the headless front, which must replay
// the same way every run) waits until the source has posted everything due by then.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainLoopQueue {
public:
    using Work = std::function<void()>;

    class Source {
    public:
        virtual ~Source() = default;
        // Called on the main thread before drain number `drain` (the first drain is 1). In
        // lockstep it returns once the source has posted all work due by that drain.
        virtual void BeforeDrain(std::int64_t drain, bool lockstep) = 0;
    };

    // Any thread.
    void Post(Work work);
    // Main thread only.
    void Drain();
    // Drains so far (the number of the drain running, while one runs).
    std::int64_t drains() const;
    std::size_t pending() const;

    void SetLockstep(bool on) { lockstep_ = on; }
    bool lockstep() const { return lockstep_; }
    void AddSource(Source* source);
    void RemoveSource(Source* source);

private:
    mutable std::mutex mutex_;
    std::vector<Work> posted_;
    std::vector<Work> running_;
    std::vector<Source*> sources_;
    std::vector<Source*> sourcesCopy_;  // main thread only
    std::int64_t drains_ = 0;
    bool lockstep_ = false;
};

}  // namespace eng
