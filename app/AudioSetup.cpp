#include "app/AudioSetup.h"

namespace app {
void InstallAudio(eng::Engine& engine, bool headless) {
    (void)engine;
    (void)headless;
}
}  // namespace app
