#pragma once
#include <memory>

#include "platform/Engine.h"
#include "platform/audio/IAudioDevice.h"

namespace app {
// Installs the sound services on `device`, or on a silent one (voices still last as long as
// their clips) when it is null, as in headless runs.
void InstallAudio(eng::Engine& engine, std::shared_ptr<eng::IAudioDevice> device);
}  // namespace app
