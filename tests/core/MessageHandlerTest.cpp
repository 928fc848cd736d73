/*
 * Checks the toasts that tell the player something: a fixed set of idle messages is prepared at
 * the start, showing one takes it out of the idle list, and an expired one goes back to the end of
 * that list. The fixture steps frames of half a second, so the moment of expiry can be worked out
 * by hand. Later tests reach the handler through the save manager's static event and follow a
 * shown message to the pooled audio source that plays its sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/Message.h"
#include "core/MessageHandler.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace {

using Texts = std::vector<std::string>;

class MessageHandlerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.5f;  // exact in binary, so the counted time is exact too

    void SetUp() override {
        eng::GameObject* toast = engine.CreateTemplate("Toast");
        eng::Text* text = toast->AddComponent<eng::Text>();
        // Display points at the template's own text, yet the tests read a different text from each
        // shown copy, so copying has to redirect the reference to the copy's text.
        toast->AddComponent<Message>()->Display = text;
        engine.Build([&] {
            handler = engine.CreateObject("Messages")->AddComponent<MessageHandler>();
            handler->messageTemplate = toast;
            handler->bufferCount = 5;
        });
        // The first frame starts the handler, which fills its idle list, so the tests begin with
        // five messages ready.
        engine.Step(kFrame);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }

    eng::Engine engine;
    MessageHandler* handler = nullptr;
};

TEST_F(MessageHandlerTest, StartPreparesFiveIdleMessages) {
    ASSERT_EQ(handler->bufferedMessages.size(), 5u);
    for (Message* m : handler->bufferedMessages) {
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_EQ(m->transform().parent(), &handler->transform());
    }
    EXPECT_TRUE(handler->ShownMessages().empty());
}

// The sixth message is dropped, not queued: m6 does not appear even after m1 has freed its place.
// At that point m1 has been through six frames and m2 to m5 through four, so m1 is the one to go.
TEST_F(MessageHandlerTest, ASixthMessageIsDroppedAndASeventhAfterAnExpiryIsShown) {
    handler->ShowMessage("m1");
    Frames(2);
    for (const char* m : {"m2", "m3", "m4", "m5", "m6"})
        handler->ShowMessage(m);
    EXPECT_EQ(handler->ShownMessages(), (Texts{"m1", "m2", "m3", "m4", "m5"}));
    Frames(4);  // m1 has now counted more than 2 seconds
    EXPECT_EQ(handler->ShownMessages(), (Texts{"m2", "m3", "m4", "m5"}));
    handler->ShowMessage("m7");
    EXPECT_EQ(handler->ShownMessages(), (Texts{"m2", "m3", "m4", "m5", "m7"}));
    // The newest toast is drawn above the others.
    EXPECT_EQ(handler->transform()
                  .children()
                  .back()
                  ->gameObject()
                  ->GetComponent<Message>()
                  ->Display->text(),
              "m7");
}

TEST_F(MessageHandlerTest, ExpiresOnTheFirstFrameWithMoreThanTwoSecondsCounted) {
    handler->ShowMessage("hello");
    Frames(5);  // counted 0, 0.5, 1, 1.5, 2: never more than 2 at the check
    EXPECT_EQ(handler->ShownMessages(), Texts{"hello"});
    // The sixth check sees 2.5 s, the first value above 2.
    Frames(1);
    EXPECT_TRUE(handler->ShownMessages().empty());
    EXPECT_EQ(handler->bufferedMessages.size(), 5u);
    // The expired message went to the end of the idle list.
    EXPECT_FALSE(handler->bufferedMessages.back()->gameObject()->activeSelf());
    EXPECT_EQ(handler->bufferedMessages.back()->Display->text(), "hello");
}

TEST_F(MessageHandlerTest, FadesAndExpiresInRealTimeWhileTheGameIsPaused) {
    // With a time scale of 0 the scaled frame time is 0, so a fade or an expiry counted in game
    // time would stand still here.
    engine.mutableTime().timeScale = 0.0f;
    handler->ShowMessage("paused");
    Message* shown = nullptr;
    // The shown message has left the idle list, so it is looked up as the active child of the
    // handler.
    for (eng::Transform* c : handler->transform().children())
        if (c->gameObject()->activeSelf()) shown = c->gameObject()->GetComponent<Message>();
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->Display->color.a, 1.0f);
    Frames(2);
    // Two frames are 1 s of the 2 s a toast lasts, so the alpha is 1 - 1/2 = 0.5.
    EXPECT_FLOAT_EQ(shown->Display->color.a, 0.5f);
    Frames(4);
    EXPECT_TRUE(handler->ShownMessages().empty());
}

TEST_F(MessageHandlerTest, ASaveProblemIsShownAsAToastUntilTheHandlerGoes) {
    SaveManager::OnLoadProblem.Invoke("Your save could not be read, so a new game was started.");
    EXPECT_EQ(handler->ShownMessages(),
              Texts{"Your save could not be read, so a new game was started."});
    nlohmann::json state = nlohmann::json::object();
    handler->ReportState(state);
    EXPECT_EQ(state["messages"],
              nlohmann::json::array({"Your save could not be read, so a new game was started."}));

    engine.Destroy(handler->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(MessageHandler::Instance(), nullptr);
    // The event is static and outlives the handler. If the handler stayed subscribed after its
    // destruction, this call would run into a dead object.
    SaveManager::OnLoadProblem.Invoke("nobody listens");
}

TEST_F(MessageHandlerTest, ShowingAMessagePlaysItsSound) {
    eng::GameObject* emitter = engine.CreateTemplate("Emitter");
    emitter->AddComponent<eng::AudioSource>();
    auto clip = std::make_shared<eng::AudioClip>("chime", std::vector<std::int16_t>(960, 0));
    AudioManager* audio = nullptr;
    ObjectPool* pool = nullptr;
    engine.Build([&] {
        pool = engine.CreateObject("Pool")->AddComponent<ObjectPool>();
        // The pool holds a single source, so an idle count of 0 after the message proves that the
        // sound took it.
        pool->objectsToPool = {{"Audio Source", 1, emitter}};
        audio = engine.CreateObject("Audio")->AddComponent<AudioManager>();
        audio->Effects = {{"MessageShow", {clip}}};
    });
    handler->ShowMessage("ding");
    ASSERT_EQ(pool->IdleCount("Audio Source"), 0);
    eng::GameObject* playing = nullptr;
    // A copy handed out by the pool is detached from its holder and carries the pool id as its
    // name, so it is found among the scene roots.
    for (eng::GameObject* root : engine.SceneRoots())
        if (root->name == "Audio Source") playing = root;
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->GetComponent<eng::AudioSource>()->clip, clip);
}

}  // namespace
