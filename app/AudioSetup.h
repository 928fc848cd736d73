#pragma once
#include "platform/Engine.h"

namespace app {
// Installs the sound services: a silent device in headless runs (voices still last as long as
// their clips), the windowed front replaces the device with its own.
void InstallAudio(eng::Engine& engine, bool headless);
}  // namespace app
