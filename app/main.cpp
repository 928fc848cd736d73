// The pellion program: a window to play in, or a headless protocol for tests and bots.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Protocol.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "scenes/ContentCheck.h"
#include "scenes/EngineData.h"
#ifdef PELLION_HAS_WINDOW
#include "app/WindowFront.h"
// Defined only where app/WindowFront.h is included, so the blocks below that test it can call
// app::WindowFront.
#define PELLION_WINDOWED_FRONT 1
#endif

// Sanitizer builds take the whole game apart at the end, for their leak and race checks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The __has_feature test is nested because a preprocessor without that operator could not parse it
// in the #elif line itself.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Exits with 2 for unusable options, content or script, and with 1 when the windowed front is
// absent or the screenshot fails; a windowed run otherwise returns the front's own code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseOptions(args, options, error)) {
        std::cerr << "pellion: " << error << std::endl;
        return 2;
    }
    // Answered before the content checks, so help and version work even with broken content; given
    // both, only the help is printed.
    if (options.help) {
        std::cout << app::HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "pellion " << PELLION_VERSION << std::endl;
        return 0;
    }

    // Content that would make the game misbehave stops the start, whichever front runs.
    if (!options.contentDir.empty()) eng::Content::SetDirectory(options.contentDir);
    // The sound and icon data first: the other files are checked against the names it defines.
    if (std::string fault = scenes::CheckEngineData(); !fault.empty()) {
        std::cerr << "pellion: " << fault << std::endl;
        return 2;
    }
    if (std::string fault = scenes::CheckContent(scenes::KnownEngineNames()); !fault.empty()) {
        std::cerr << "pellion: " << fault << std::endl;
        return 2;
    }

    if (options.headless) {
        app::GameSession session(options, true);
        // Asked for before the session starts; sanitized builds skip it.
        if (!kSanitized) session.LeaveSceneAtFinish();
        session.Start();
        app::Protocol protocol(session, std::cout, std::cerr);
#ifdef PELLION_WINDOWED_FRONT
        // The front's module is loaded only when a screenshot is first asked for, so other
        // headless runs do not need it. `options` is captured by reference and outlives
        // `protocol`, being declared earlier in main.
        protocol.screenshot = [&options](eng::Engine& engine, const std::string& file,
                                         std::string* err) {
            const eng::sdl::FrontFunctions* front = app::WindowFront(err);
            if (front == nullptr) return false;
            eng::sdl::WindowOptions wo;
            wo.width = options.width;
            wo.height = options.height;
            return front->renderToPng(engine, wo, file, err);
        };
#endif
        if (!options.script.empty()) {
            std::ifstream in(options.script);
            if (!in) {
                std::cerr << "pellion: cannot read script '" << options.script << "'" << std::endl;
                return 2;
            }
            protocol.Run(in);
        } else {
            protocol.Run(std::cin);
        }
        // Finish comes before the leftStanding test, because the quick exit below runs no
        // destructor that could still finish the session.
        session.Finish();
        if (session.leftStanding()) {
            // Saved and flushed: nothing is left to do but hand the memory back, which the
            // system does faster than hundreds of destructors.
            std::cout.flush();
            std::cerr.flush();
            // _Exit skips destructors, atexit handlers and stdio flushing, so output still
            // buffered in C streams has to be written out here.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return 0;
    }

    eng::Log::SetEcho(true);
#ifdef PELLION_WINDOWED_FRONT
    // Loaded before the session is made, so a missing module ends the program with no game
    // started.
    const eng::sdl::FrontFunctions* front = app::WindowFront(&error);
    if (front == nullptr) {
        std::cerr << "pellion: " << error << "; try --headless" << std::endl;
        return 1;
    }
    app::GameSession session(options, false);
    // A screenshot run opens no audio device. In a played window a failed device is only a
    // warning, and the game starts anyway.
    if (options.screenshot.empty()) {
        std::string soundError;
        if (auto device = front->openAudioDevice(&soundError))
            session.UseAudioDevice(device);
        else
            eng::Log::Warning(soundError);
    }
    session.Start();
    eng::sdl::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.developerTools = options.dev;
    if (!options.screenshot.empty()) {
        // The result is held in `ok` so that the session is stopped on success and failure alike
        // before the exit code is chosen.
        bool ok =
            front->screenshot(session.engine(), wo, options.frames, options.screenshot, &error);
        session.Stop();
        if (!ok) {
            std::cerr << "pellion: " << error << std::endl;
            return 1;
        }
        return 0;
    }
    // The front gets a callback that stops the session, and Stop is called again after it returns;
    // Stop must therefore stay harmless when called twice.
    int code = front->runWindowed(session.engine(), wo, [&session] { session.Stop(); });
    session.Stop();
    return code;
#else
    std::cerr << "pellion: no window yet (this build has no windowed front); try --headless"
              << std::endl;
    return 1;
#endif
}
