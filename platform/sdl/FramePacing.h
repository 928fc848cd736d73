#pragma once
// When the window draws. In front and shown it draws every pass of the loop; unfocused (the
// game is paused), it draws the paused picture once and then only when the system asks for
// its picture again; minimised or hidden it draws nothing. Whenever it does not draw every
// pass, the loop sleeps until an event comes or kIdleWaitMs pass, so an idle window costs next
// to no processor time (one software-rendered picture a second was already 2 % of a core).
namespace eng::sdl {

class FramePacing {
public:
    static constexpr int kIdleWaitMs = 100;

    void SetMinimised(bool value) { minimised_ = value; }
    void SetHidden(bool value) { hidden_ = value; }
    // The window's picture was lost (uncovered, resized): the next pass draws.
    void Exposed() { exposed_ = true; }

    struct Plan {
        bool draw = true;
        int waitMs = 0;  // sleep until an event comes or this long passes; 0: no sleep
    };
    // The plan for the next pass; a drawing plan counts as drawn.
    Plan Next(bool gamePaused);

private:
    bool minimised_ = false, hidden_ = false, exposed_ = false;
    bool drawnOnce_ = false;
    bool drewPaused_ = false;  // the picture since the game paused is up
};

}  // namespace eng::sdl
