// The windowed front's tests draw offscreen with the silent sound driver, whatever display
// the machine has.
#include <cstdlib>

namespace {
struct OffscreenDrivers {
    OffscreenDrivers() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} const offscreenDrivers;
}  // namespace

// The system's OpenGL driver keeps some allocations until the process ends; leak checks are off
// for this binary only (address and undefined-behaviour checks stay on).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
