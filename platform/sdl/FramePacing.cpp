/*
 * Turns the window flags and the paused state into a draw-or-sleep plan for one loop pass.
 */
#include "platform/sdl/FramePacing.h"

namespace eng::sdl {

FramePacing::Plan FramePacing::Next(bool gamePaused) {
    Plan plan;
    if (minimised_ || hidden_) {
        plan.draw = false;
        plan.waitMs = kIdleWaitMs;
        return plan;
    }
    if (gamePaused) {
        plan.draw = exposed_ || !drawnOnce_ || !drewPaused_;
        plan.waitMs = kIdleWaitMs;
    }
    // Unpausing clears this, so the next pause draws its own first picture.
    drewPaused_ = gamePaused && (drewPaused_ || plan.draw);
    if (plan.draw) {
        exposed_ = false;
        drawnOnce_ = true;
    }
    return plan;
}

}  // namespace eng::sdl
