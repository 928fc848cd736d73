#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

namespace eng {
class Text;
class CanvasGroup;
}  // namespace eng

// One toast: shows a text, fades it out in real time and runs its callback when it expires.
class Message : public eng::Component {
    ENG_COMPONENT(Message)
public:
    eng::Text* Display = nullptr;
    // Faded together with the text when set (the toast's panel).
    eng::CanvasGroup* group = nullptr;
    std::function<void()> callback;
    float time = 0.0f;
    float t = 0.0f;

    void DisplayMessage(const std::string& message, float displayTime,
                        std::function<void()> callbackAction);
    // When the toast was shown, in frames (orders the toasts on screen).
    long long shownFrame() const { return shownFrame_; }

    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    void ApplyOpacity(float opacity);
    long long shownFrame_ = 0;
};
