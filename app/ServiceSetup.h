#pragma once
#include <filesystem>

#include "platform/Engine.h"

namespace app {
// Installs the outside services in the engine: the form post (libcurl), network reachability,
// the device identifier and the attribution and app services kept in `dataFolder`, and the
// link opener (the desktop's in a window; headless runs only record what they would open).
void InstallOutsideServices(eng::Engine& engine, bool headless,
                            const std::filesystem::path& dataFolder);
}  // namespace app
