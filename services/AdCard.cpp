/*
 * Runs a rewarded showing as a countdown on a card. Open stores the showing's callbacks and starts
 * the count, Update runs it down and swaps the cross for the collect button at zero, and either
 * button ends the showing through Finish. While open_ is set, further showings are refused. It is
 * cleared before the finished callback runs, so a showing hears its end once, from a button or
 * from OnDestroy.
 */
#include "services/AdCard.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

AdCard* AdCard::Instance() {
    if (!instance_)
        if (eng::Engine* e = eng::Engine::Current()) instance_ = e->FindObjectOfType<AdCard>(true);
    return instance_;
}

void AdCard::References(eng::ReferenceVisitor& refs) {
    refs(card, countdownRing, countdown, title, caption, closeButton, collectButton);
}

void AdCard::Awake() {
    RegisterInstance(this);
}

void AdCard::OnDestroy() {
    // A showing cut off by the scene going counts as closed early. The card's objects may be
    // gone already (the scene is taken apart), so only the showing is told.
    if (open_) {
        open_ = false;
        auto finished = std::move(showing_.finished);
        showing_ = {};
        if (finished) finished(eng::AdShowEnd::Skipped);
    }
    UnregisterInstance(this);
}

void AdCard::Start() {
    if (closeButton)
        closeButton->onClick.SubscribeForever([this] { Finish(eng::AdShowEnd::Skipped); });
    if (collectButton)
        collectButton->onClick.SubscribeForever([this] { Finish(eng::AdShowEnd::Rewarded); });
    // Open may have run before Start, and then the card must stay up.
    if (card && !open_) card->SetActive(false);
}

bool AdCard::Open(eng::AdShowing showing) {
    if (open_) return false;
    showing_ = std::move(showing);
    open_ = true;
    left_ = seconds;
    // No count equals -1, so the first number is written even if the last showing stopped on the
    // same one.
    shownCount_ = -1;
    if (card) card->SetActive(true);
    if (closeButton) closeButton->gameObject()->SetActive(true);
    if (countdownRing) countdownRing->SetActive(true);
    if (collectButton) collectButton->gameObject()->SetActive(false);
    if (title) title->SetText(watchingTitle);
    if (caption) caption->SetText(watchingCaption);
    ShowCount();
    if (showing_.opened) showing_.opened();
    return true;
}

void AdCard::Update() {
    if (!open_ || left_ <= 0.0f) return;
    left_ -= eng::Time::unscaledDeltaTime();
    if (left_ <= 0.0f) {
        left_ = 0.0f;
        if (closeButton) closeButton->gameObject()->SetActive(false);
        if (countdownRing) countdownRing->SetActive(false);
        if (collectButton) collectButton->gameObject()->SetActive(true);
        if (title) title->SetText(earnedTitle);
        if (caption) caption->SetText(earnedCaption);
    }
    ShowCount();
}

void AdCard::ShowCount() {
    if (!countdown) return;
    // Rounding up keeps a 1 on screen until time runs out: 4.2 shows 5, 0.3 shows 1, and 0 clears
    // the text.
    const int whole = static_cast<int>(std::ceil(left_));
    if (whole == shownCount_) return;
    shownCount_ = whole;
    countdown->SetText(whole > 0 ? std::to_string(whole) : "");
}

void AdCard::Finish(eng::AdShowEnd end) {
    if (!open_) return;
    open_ = false;
    if (card) card->SetActive(false);
    // The showing is emptied before the callback runs, so a callback that opens the card again
    // keeps its new showing.
    auto finished = std::move(showing_.finished);
    showing_ = {};
    if (finished) finished(end);
}
