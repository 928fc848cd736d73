/*
 * Fills the function table handed out through one exported C symbol, and keeps the offscreen
 * renderer behind its picture entry.
 */
#include "platform/sdl/FrontModule.h"

namespace eng::sdl {
namespace {

bool RenderToPngOnce(Engine& engine, const WindowOptions& opt, const std::string& png,
                     std::string* error) {
    static OffscreenRenderer renderer;
    static bool ready = false;
    // A failed Init leaves ready false, so the next call tries again.
    if (!ready && !renderer.Init(opt, error)) return false;
    ready = true;
    return renderer.RenderToPng(engine, png, error);
}

const FrontFunctions kFunctions{kFrontModuleVersion, &RunWindowed, &Screenshot, &OpenAudioDevice,
                                &RenderToPngOnce};

}  // namespace
}  // namespace eng::sdl

extern "C" __attribute__((visibility("default"))) const eng::sdl::FrontFunctions*
PellionWindowFront() {
    return &eng::sdl::kFunctions;
}
