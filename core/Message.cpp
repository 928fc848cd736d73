#include "core/Message.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

void Message::DisplayMessage(const std::string& message, float displayTime,
                             std::function<void()> callbackAction) {
    gameObject()->SetActive(true);
    if (Display) Display->SetText(message);
    time = displayTime;
    t = 0.0f;
    callback = std::move(callbackAction);
    shownFrame_ = eng::Time::frameCount();
    ApplyOpacity(1.0f);
}

void Message::Update() {
    if (t > time) {
        if (callback) callback();
    }
    // Real time: a paused game must not leave faded toasts holding their slots.
    t += eng::Time::unscaledDeltaTime();
    ApplyOpacity(time > 0.0f ? std::clamp(1.0f - t / time, 0.0f, 1.0f) : 0.0f);
}

void Message::ApplyOpacity(float opacity) {
    // With a group the whole toast fades; its alpha already reaches the text.
    if (group)
        group->alpha = opacity;
    else if (Display)
        Display->color.a = opacity;
}

void Message::References(eng::ReferenceVisitor& refs) {
    refs(Display, group);
}
