#pragma once
// The window's advert: a full-screen card with a countdown. Watched to the end, it earns the
// reward and the player collects it; closed early with the cross, it is skipped. The countdown
// runs on real time, so a slowed game does not stretch it.
#include <string>

#include "platform/Component.h"
#include "platform/SingleInstance.h"
#include "platform/ads/IAdDirector.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class AdCard : public eng::Component, public eng::SingleInstance<AdCard> {
    ENG_COMPONENT(AdCard)
public:
    // Set in the scene.
    eng::GameObject* card = nullptr;           // shown while an advert plays
    eng::GameObject* countdownRing = nullptr;  // holds the countdown; hidden once earned
    eng::Text* countdown = nullptr;
    eng::Text* title = nullptr;
    eng::Text* caption = nullptr;
    // What title and caption say while the count runs and once the reward is earned.
    std::string watchingTitle, watchingCaption, earnedTitle, earnedCaption;
    eng::Button* closeButton = nullptr;    // the cross: skip while counting
    eng::Button* collectButton = nullptr;  // shown once the reward is earned
    float seconds = 5.0f;

    static AdCard* Instance();
    // Shows the card for one showing; false when one is already on screen.
    bool Open(eng::AdShowing showing);
    bool open() const { return open_; }
    bool earned() const { return left_ <= 0.0f; }
    float secondsLeft() const { return left_; }

    void References(eng::ReferenceVisitor& refs) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(eng::AdShowEnd end);
    void ShowCount();

    eng::AdShowing showing_;
    bool open_ = false;
    float left_ = 0.0f;
    int shownCount_ = -1;
};
