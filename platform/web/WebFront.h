#pragma once
// The page's front: the engine drawn into the page's canvas with WebGL 2, on the browser's
// animation frames; touches, the mouse, keys and typed text fed in as the windowed front feeds
// them; the game paused and its save folder synced to IndexedDB when the page is hidden.
#include <functional>
#include <string>

namespace eng {
class Engine;
}  // namespace eng

namespace eng::web {

struct PageOptions {
    std::string canvas = "#game";  // CSS selector of the canvas
    double maxPixelRatio = 2.0;    // finer screens draw at this many pixels a CSS pixel
    std::string contentDir;        // holds fonts/
};

// Opens the WebGL 2 context and starts the frame loop; returns at once (the browser calls the
// frames). False, logged, when the page cannot draw (no WebGL 2).
bool Start(Engine& engine, const PageOptions& options, std::string* error);

// The page is being hidden or left: pause (the game saves) and sync the save folder now.
void PageHidden(Engine& engine);

// Writes the in-memory save folder through to IndexedDB; one sync at a time, a request while
// one runs is queued behind it.
void SyncSaveFolder();

// A tally the page shows and the browser test reads (window.pellionStats).
struct FrameStats {
    double firstFrameMs = 0;  // page time of the first drawn frame
    long frames = 0;
    double workMs = 0;  // wasm time of the frames so far
    double stepMs = 0;  // of which the engine's step (the rest is drawing)
};
const FrameStats& Stats();

// The page time of a step of the start (Module.pellionPhases, read by bench/web).
void Mark(const char* phase);

}  // namespace eng::web
