#pragma once
// Decides how the advert service's loads and showings end. The service has no network behind
// it: in the headless front a script says (the protocol's `ad` commands), in the window the
// player does, on a full-screen advert card. Called on the main thread.
#include <functional>

namespace eng {

enum class AdShowEnd {
    Rewarded,             // watched to the end: reward, then closed
    Skipped,              // closed early: closed only
    SkippedThenRewarded,  // closed, and the reward is reported a few frames after the close
};

// One showing. The director calls `opened` when the advert is on screen, then `finished` once
// when it ends; a showing that never starts calls neither (the service raises nothing).
struct AdShowing {
    std::function<void()> opened;
    std::function<void(AdShowEnd)> finished;
};

class IAdDirector {
public:
    virtual ~IAdDirector() = default;
    // How the load that starts now ends.
    virtual bool NextLoadSucceeds() = 0;
    virtual void Show(AdShowing showing) = 0;
};

}  // namespace eng
