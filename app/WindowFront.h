#pragma once
#include <string>

#include "platform/sdl/FrontModule.h"

namespace app {
// The windowed front's module beside the program, loaded on the first call and kept; null with
// `error` set when it is missing or of another build.
const eng::sdl::FrontFunctions* WindowFront(std::string* error);
}  // namespace app
