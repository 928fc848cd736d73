#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ScreenSize.h"

namespace app {

// The shortest headless frame --dt accepts.
inline constexpr float kMinFrameSeconds = 0.001f;
// A headless `wait` at least this long is steady play: it runs at the simulation step.
inline constexpr double kLongWaitSeconds = 60.0;

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string script;      // --script FILE (headless; standard input otherwise)
    std::string dataDir;     // --data-dir DIR
    std::string contentDir;  // --content-dir DIR
    std::optional<unsigned long long> seed;
    float dt = 1.0f / 60.0f;           // --dt SECONDS (headless frame length)
    float simDt = 1.0f;                // --sim-dt SECONDS (headless step of long waits)
    std::optional<double> clockStart;  // --clock EPOCH_SECONDS (headless clock start)
    std::string screenshot;            // --screenshot FILE
    int frames = 120;                  // --frames N
    int width = eng::kDefaultScreenWidth, height = eng::kDefaultScreenHeight;  // --size WxH
    bool fullscreen = false;
    // --scene N: the scene the game starts in (0 play, 1 central system); without it the scene
    // the save was left in.
    std::optional<int> scene;
    bool dev = false;  // --dev: the debug panel (O held) and the object browser (F1)
};

// Parses the command line; on a bad argument returns false with a one-line message.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string HelpText();
// <data>/Pellion: --data-dir, else $XDG_DATA_HOME, else ~/.local/share.
std::string DataRoot(const Options& o);

}  // namespace app
