/*
 * Shows short toasts from a set of Message objects built once in Start and then reused.
 * ShowMessage takes the front one out of bufferedMessages, and the callback run when the toast
 * expires puts it back at the end, so the list holds just the idle ones. Load problems go through
 * ShowWhenSeen first, which may hold their text until OnStateChange reports a state the player can
 * see.
 */
#include "core/MessageHandler.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/GameStateManager.h"
#include "core/Message.h"
#include "core/SaveManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

void MessageHandler::Awake() {
    RegisterInstance(this);
}

void MessageHandler::Start() {
    if (Instance() != this) return;
    // A negative count is raised to 0 first: cast directly, -1 would become a huge size.
    bufferedMessages.reserve(static_cast<std::size_t>(std::max(bufferCount, 0)));
    for (int i = 0; i < bufferCount; ++i) {
        eng::GameObject* go = nullptr;
        engine().Build([&] {
            go = messageTemplate ? engine().Instantiate(messageTemplate, &transform())
                                 : engine().CreateObject("Message", &transform());
            // Numbered, so every toast has an id of its own in the interface.
            go->name = "Message " + std::to_string(i + 1);
            go->SetActive(false);
        });
        Message* message = go->GetComponent<Message>();
        if (!message) message = go->AddComponent<Message>();
        bufferedMessages.push_back(message);
    }
    loadProblem_ = SaveManager::OnLoadProblem.Subscribe(
        [this](const std::string& text) { ShowWhenSeen(text); });
    if (GameStateManager* states = GameStateManager::Instance())
        stateChange_ = states->OnStateChange.Subscribe([this](GameState s) { OnStateChange(s); });
}

void MessageHandler::ShowWhenSeen(const std::string& text) {
    GameStateManager* states = GameStateManager::Instance();
    const GameState now = states ? states->CurrentState() : GameState::Game;
    // Without a live subscription nothing would release held text later, so it is shown at once.
    if (stateChange_.connected() && (now == GameState::None || now == GameState::SplashScreen)) {
        heldMessages_.push_back(text);
        return;
    }
    ShowMessage(text);
}

void MessageHandler::OnStateChange(GameState state) {
    if (heldMessages_.empty() || state == GameState::None || state == GameState::SplashScreen)
        return;
    // Emptied before showing, so each text leaves the queue once even if showing it leads back
    // here. With three idle toasts and five held texts, the last two are dropped.
    std::vector<std::string> held;
    held.swap(heldMessages_);
    for (const std::string& text : held)
        ShowMessage(text);
}

void MessageHandler::OnDestroy() {
    loadProblem_.Reset();
    stateChange_.Reset();
    UnregisterInstance(this);
}

void MessageHandler::ShowMessage(const std::string& toShow) {
    if (bufferedMessages.empty()) return;
    Message* message = bufferedMessages.front();
    bufferedMessages.erase(bufferedMessages.begin());
    // Keeps the children in the order they were shown, which ShownMessages relies on.
    message->transform().SetAsLastSibling();
    message->DisplayMessage(toShow, DisplayTime, [this, message] {
        bufferedMessages.push_back(message);
        message->gameObject()->SetActive(false);
    });
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("MessageShow");
}

std::vector<std::string> MessageHandler::ShownMessages() const {
    std::vector<std::string> out;
    for (eng::Transform* child : transform().children()) {
        if (!child->gameObject()->activeSelf()) continue;
        if (Message* m = child->gameObject()->GetComponent<Message>())
            out.push_back(m->Display ? m->Display->text() : std::string());
    }
    return out;
}

void MessageHandler::ReportState(nlohmann::json& state) const {
    state["messages"] = ShownMessages();
}
