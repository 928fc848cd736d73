// The window's advert card as the play scene builds it, over the real advert service: the
// player closes it early or watches it out and collects, through real pointer events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/BackHandler.h"
#include "core/GameStateManager.h"
#include "core/ModalPanel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ads/AdService.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PlaySceneContext.h"
#include "services/AdHub.h"
#include "services/AdCard.h"
#include "services/AdCardDirector.h"
#include "services/AdManager.h"

namespace {

// Builds only the adverts part of the play scene. Results given to the callback gather in a list,
// so comparing the whole list also proves that a result came exactly once.
class AdCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.mainLoop().SetLockstep(true);
        // The service is set before the scene part that uses it is built.
        engine.SetService<eng::AdService>(std::make_shared<eng::AdService>(
            engine.mainLoop(), std::make_shared<AdCardDirector>()));
        engine.Build([&] {
            PlaySceneContext ctx;
            ctx.engine = &engine;
            ctx.managers = &engine.CreateObject("Managers")->transform();
            scenes::BuildAdverts(ctx);
        });
        card = AdCard::Instance();
        ASSERT_NE(card, nullptr);
        // The first advert takes some frames to load. The wait ends after 400 frames, under 7
        // seconds of game time, so a load that never finishes fails the assertion below instead of
        // hanging.
        for (int i = 0; i < 400 && !AdHub::Ready(); ++i)
            Step();
        ASSERT_TRUE(AdHub::Ready());
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    // A tap at the control's centre; false when it is not on screen.
    bool Tap(const char* id) {
        eng::GameObject* go = eng::FindControl(engine, id);
        // Returning false instead of failing lets a test also assert that a button is not offered.
        if (!go || !go->activeInHierarchy()) return false;
        eng::vec2 at = eng::ScreenCenter(*go->GetComponent<eng::RectTransform>());
        engine.input().PushPointer(eng::PointerPhase::Down, 0, at);
        Step();
        engine.input().PushPointer(eng::PointerPhase::Up, 0, at);
        Step();
        return true;
    }
    void Show() {
        AdHub::Instance()->ShowAd([this](AdResult r) { heard.push_back(r); });
        Step();
    }

    eng::Engine engine;
    AdCard* card = nullptr;
    std::vector<AdResult> heard;
};

}  // namespace

TEST_F(AdCardTest, ClosingBeforeTheCountdownEndsSkips) {
    Show();
    ASSERT_TRUE(card->open());
    EXPECT_TRUE(card->card->activeInHierarchy());
    EXPECT_FALSE(Tap("AdvertCanvas/Card/CollectAdvert")) << "nothing to collect yet";
    // One second in, which must be less than the card's countdown for the cross to be there still.
    Step(60);
    ASSERT_TRUE(Tap("AdvertCanvas/Card/CloseAdvert"));
    // Leaves a few frames for the card to close and the result to arrive.
    Step(10);
    EXPECT_FALSE(card->card->activeInHierarchy());
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Skip});
}

TEST_F(AdCardTest, WatchingToTheEndEarnsTheRewardOnCollect) {
    Show();
    // The countdown runs on real time, not the game's.
    engine.mutableTime().timeScale = 0.0f;
    // Turns the countdown into frames, with two to spare for rounding: 5 seconds would be 302
    // frames.
    Step(static_cast<int>(card->seconds * 60) + 2);
    ASSERT_TRUE(card->earned());
    EXPECT_FALSE(Tap("AdvertCanvas/Card/CloseAdvert"))
        << "the cross gives way to the collect button";
    // Earning the reward reports nothing yet; the result comes only with the collect tap.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(Tap("AdvertCanvas/Card/CollectAdvert"));
    Step(10);
    EXPECT_FALSE(card->open());
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Success});
    EXPECT_TRUE(AdHub::Ready()) << "the next advert has loaded";
}

// The card is the top panel while it plays: back does not reach the panel it was opened from.
TEST_F(AdCardTest, BackWaitsWhileTheCardPlays) {
    int panelBacks = 0;
    // Adds the back handling and a panel to the scene that already holds the card.
    engine.Build([&] {
        engine.CreateObject("GameStateManager")->AddComponent<GameStateManager>();
        engine.CreateObject("BackHandler")->AddComponent<BackHandler>();
        engine.CreateObject("BoostPanel")->AddComponent<ModalPanel>()->onBack = [&panelBacks] {
            ++panelBacks;
        };
    });
    const auto escape = [this] {
        engine.input().PushKey("Escape", true);
        Step();
        engine.input().PushKey("Escape", false);
        Step();
    };
    Show();
    ASSERT_TRUE(card->open());
    escape();
    // Back neither reaches the panel nor closes the card.
    EXPECT_EQ(panelBacks, 0);
    EXPECT_TRUE(card->open());
    ASSERT_TRUE(Tap("AdvertCanvas/Card/CloseAdvert"));
    Step(10);
    escape();
    // The same key now arrives, so it was the card that held it back before.
    EXPECT_EQ(panelBacks, 1);
}
