#pragma once
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

namespace eng {
class GameObject;
}
class Message;

// Short toast messages, at most `bufferCount` on screen; further ones are dropped.
class MessageHandler : public eng::Component,
                       public eng::SingleInstance<MessageHandler>,
                       public eng::IStateReporter {
    ENG_COMPONENT(MessageHandler)
public:
    static constexpr float DisplayTime = 2.0f;

    eng::GameObject* messageTemplate = nullptr;
    std::vector<Message*> bufferedMessages;
    int bufferCount = 0;

    void ShowMessage(const std::string& toShow);
    // Texts of the toasts on screen, oldest first.
    std::vector<std::string> ShownMessages() const;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // A load problem found while the scene loads or the title card covers the screen waits until
    // the player can see it; a toast shown behind the card would fade unseen.
    void ShowWhenSeen(const std::string& text);
    void OnStateChange(GameState state);

    eng::Connection loadProblem_;
    eng::Connection stateChange_;
    std::vector<std::string> heldMessages_;
};
