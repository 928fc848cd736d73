#pragma once
// One piece of work off the frame: the folder flush after a save, a services check, a form post.
// Where there are threads (the desktop) it runs on a thread of its own, as std::thread would.
// A web page has none: the work runs later on the main thread, from a timer the front arms
// between frames (RunQueued), or at once when someone joins it. Either way it runs exactly once,
// and join returns only after it has.
#include <functional>
#include <memory>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PELLION_THREADS 0
#else
#define PELLION_THREADS 1
#include <thread>
#endif

namespace eng {

class Worker {
public:
    static constexpr bool kThreaded = PELLION_THREADS != 0;

    Worker() = default;
    explicit Worker(std::function<void()> work);
    Worker(Worker&&) noexcept;
    Worker& operator=(Worker&&) noexcept;
    ~Worker();  // like std::thread, a worker must be joined or detached first
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool joinable() const;
    void join();
    void detach();
    // Whether the caller is this worker's work (on the web: the work running now).
    bool current() const;

    // Without threads: runs every work still waiting, in the order given. Main thread; does
    // nothing where there are threads. Returns how many ran.
    static int RunQueued();
    // Without threads: the front's hook that arms a timer for RunQueued when work is queued.
    static void SetWakeUp(std::function<void()> wake);

#if !PELLION_THREADS
    struct Job;
#endif

private:
#if PELLION_THREADS
    std::thread thread_;
#else
    std::shared_ptr<Job> job_;
#endif
};

}  // namespace eng
