/*
 * Reads the command line into an Options, writes the help text and picks the directory that saves
 * go under. ParseOptions walks the arguments once from left to right, and an option with a value
 * takes the argument after it. The first bad argument ends the walk with a message in `error`,
 * while fields set before it keep their new values, so the result is of use only after true. An
 * option given twice keeps its last value. HelpText and DataRoot parse nothing; DataRoot falls
 * back on the environment when the options name no directory.
 */
#include "app/Options.h"

#include <cstdlib>

#include "platform/clock/DateTime.h"
#include "platform/save/NumberText.h"

namespace app {

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    // Steps the caller's index past the value, so the loop does not read it as an option: for
    // "--seed 7" at 0 and 1, i becomes 1, the value "7", and the loop goes on at 2. The value is
    // taken as it stands, even if it begins with dashes.
    auto need = [&](std::size_t& i, const std::string& flag, std::string& value) {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--script") {
            if (!need(i, a, o.script)) return false;
        } else if (a == "--data-dir") {
            if (!need(i, a, o.dataDir)) return false;
        } else if (a == "--content-dir") {
            if (!need(i, a, o.contentDir)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, a, o.screenshot)) return false;
        } else if (a == "--scene") {
            if (!need(i, a, v)) return false;
            if (v != "0" && v != "1") {
                error = "--scene needs 0 (play) or 1 (central system), not '" + v + "'";
                return false;
            }
            // v is exactly "0" or "1" here, so the subtraction gives 0 or 1.
            o.scene = v[0] - '0';
        } else if (a == "--seed") {
            if (!need(i, a, v)) return false;
            char* end = nullptr;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            // strtoull would take "-1" and wrap it round to a huge number, and would give 0 for
            // empty text, so both are refused by hand. *end is not zero when something follows the
            // digits, as in "12a".
            if (v.empty() || *end || v[0] == '-') {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--dt" || a == "--sim-dt") {
            if (!need(i, a, v)) return false;
            // The range below is tested as "not inside" rather than "outside", so a NaN, for which
            // both comparisons are false, is refused as well.
            float dt = 0;
            // Below a millisecond a frame count per command would no longer stay bounded.
            if (!eng::ParseFloat(v, dt) || !(dt >= kMinFrameSeconds && dt <= 1.0f)) {
                error = a + (a == "--dt" ? " needs a frame length" : " needs a step") +
                        " in seconds from 0.001 to 1, not '" + v + "'";
                return false;
            }
            (a == "--dt" ? o.dt : o.simDt) = dt;
        } else if (a == "--clock") {
            if (!need(i, a, v)) return false;
            double c = 0;
            // A clock outside the dates a save holds would write a time stamp no load reads.
            if (!eng::ParseDouble(v, c) || !(c >= eng::DateTime::kEarliestEpochSeconds &&
                                             c <= eng::DateTime::kLatestEpochSeconds)) {
                error = "--clock needs seconds since 1970, from 0 to " +
                        eng::FormatDouble(eng::DateTime::kLatestEpochSeconds) +
                        " (the start of 9999), not '" + v + "'";
                return false;
            }
            o.clockStart = c;
        } else if (a == "--frames") {
            if (!need(i, a, v)) return false;
            int f = 0;
            if (!eng::ParseInt(v, f) || f < 1) {
                error = "--frames needs a whole number of at least 1, not '" + v + "'";
                return false;
            }
            o.frames = f;
        } else if (a == "--size") {
            if (!need(i, a, v)) return false;
            // For "800x600" x is 3, so w reads "800" and h reads "600". Both must lie within 64 to
            // 8192, and the options are set only after both have passed, so a bad height never
            // leaves a new width behind.
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !eng::ParseInt(v.substr(0, x), w) ||
                !eng::ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, not '" + v + "'";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + a + "' (try --help)";
            return false;
        }
    }
    return true;
}

// The raw text is broken off where the default size belongs, so the help follows the constants.
// The bracket before each break is printed and closed by the next piece: "play in a window (" + w
// + " x " + h + ", resizable...".
std::string HelpText() {
    const std::string w = std::to_string(eng::kDefaultScreenWidth);
    const std::string h = std::to_string(eng::kDefaultScreenHeight);
    return R"(Usage: pellion [options]

  (no options)          play in a window ()" +
           w + " x " + h + R"(, resizable; F11 full screen, Ctrl+Q quits)
  --headless            no window and no sound; read protocol commands from standard input
                        (or --script FILE) and answer one JSON line per command
  --script FILE         read the headless commands from FILE
  --data-dir DIR        keep the save in DIR/Pellion (default $XDG_DATA_HOME or ~/.local/share)
  --content-dir DIR     read the game's data files from DIR
  --scene N             start in scene N: 0 the play scene, 1 the central system (default:
                        the scene the save was left in, the play scene for a new game)
  --seed N              make all randomness reproducible
  --dt SECONDS          headless frame length, 0.001 to 1 (default 1/60)
  --sim-dt SECONDS      headless step of a wait of a minute or more while no pointer is
                        held, 0.001 to 1 (default 1; a value up to --dt keeps the frame step)
  --clock SECONDS       headless: start the game clock at this time (seconds since 1970,
                        up to 253370764800, the start of the year 9999)
  --screenshot FILE     render the game (windowed front, any display or SDL's offscreen
                        driver) for --frames N frames (default 120) and write a PNG
  --size WxH            window or screenshot size in pixels (default )" +
           w + "x" + h + R"()
  --fullscreen          start in full screen
  --dev                 developer tools: holding O (or more than three fingers) opens the
                        debug panel (time scale, scene reload, free Matter), F1 the object
                        browser; without it neither opens
  --help, --version

Headless commands (one a line, '#' starts a comment):
  step N | wait SECONDS | drag FROM TO (node:ID, orbit:K, orbit:K:DEGREES, hint:NAME, trash,
  screen:X,Y with X,Y window pixels from the top left) | press CONTROL | hold CONTROL SECONDS | type CONTROL TEXT |
  swipe DX [FRAMES] | tap bonus | key NAME | pause | resume | away SECONDS |
  restart [SECONDS] | ad load ok|fail | ad show reward|skip|skip-then-reward|none |
  state | ui | log | locate POINT | screenshot FILE | quit
)";
}

// An environment variable that is set but empty counts as unset; otherwise the root would be an
// empty path. With neither variable to go by, the root is the working directory. The result is
// only the root: callers append "Pellion" themselves.
std::string DataRoot(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return x;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share";
    return ".";
}

}  // namespace app
