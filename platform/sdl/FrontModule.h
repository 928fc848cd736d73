#pragma once
// The windowed front as a loadable module. The program loads it only when a window, a sound
// device or a picture is asked for, so a headless run never maps SDL, OpenGL and the libraries
// they pull in (most of its start-up time otherwise).
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/WindowedFront.h"

namespace eng::sdl {

// Bump kFrontModuleVersion when this table changes: a program and a module of different builds
// must refuse each other rather than call through a wrong layout.
inline constexpr int kFrontModuleVersion = 2;

struct FrontFunctions {
    int version = kFrontModuleVersion;
    int (*runWindowed)(Engine& engine, const WindowOptions& opt, std::function<void()> onQuit);
    bool (*screenshot)(Engine& engine, const WindowOptions& opt, int frames, const std::string& png,
                       std::string* error);
    std::shared_ptr<IAudioDevice> (*openAudioDevice)(std::string* error);
    // The headless `screenshot FILE` command: one offscreen renderer, made on first use and kept.
    bool (*renderToPng)(Engine& engine, const WindowOptions& opt, const std::string& png,
                        std::string* error);
};

}  // namespace eng::sdl

// The one symbol the program looks up in the module.
#define PELLION_FRONT_ENTRY "PellionWindowFront"
extern "C" const eng::sdl::FrontFunctions* PellionWindowFront();
