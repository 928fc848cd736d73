/*
 * Passes ownership of the device straight on to the audio system's installer.
 */
#include "app/AudioSetup.h"

#include "platform/audio/AudioSystem.h"

namespace app {
void InstallAudio(eng::Engine& engine, std::shared_ptr<eng::IAudioDevice> device) {
    eng::AudioSystem::Install(engine, std::move(device));
}
}  // namespace app
