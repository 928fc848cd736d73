#include "app/AudioSetup.h"

#include "platform/audio/AudioSystem.h"

namespace app {
void InstallAudio(eng::Engine& engine, bool headless) {
    // The windowed front swaps in its own device when its window opens.
    (void)headless;
    eng::AudioSystem::Install(engine);
}
}  // namespace app
