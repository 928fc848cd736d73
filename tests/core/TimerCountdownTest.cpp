// Timed effects of the spinner, the rings and the shop: each applies at once and ends on time,
// with or without a timer handler; only the countdown row needs one.
#include <functional>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "core/TimerHandler.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"
#include "spinner/Spinner.h"
#include "tests/core/CoreFixture.h"

namespace {

// One row of the table both tests run through: how to build and start an effect, and the readings
// expected around it.
struct TimedEffect {
    const char* name;
    // Adds the effect's owner to the scene and returns how to start the effect and read it.
    std::function<void(eng::Engine&, std::function<void()>& start, std::function<float()>& read)>
        build;
    // Expected before the start and again after the end, so an effect that fails to restore its
    // value is caught.
    float before;
    float during;
    const char* icon;
};

// Built once and shared. The rows hold no scene pointers themselves; each build call fills start
// and read for the component it has just created.
const std::vector<TimedEffect>& Effects() {
    static const std::vector<TimedEffect> effects{
        {"spinner boost",
         [](eng::Engine& e, std::function<void()>& start, std::function<float()>& read) {
             auto* g = e.CreateObject("Spinner")->AddComponent<Spinner>();
             g->boostIcon = "icon-boost";
             // The boost is added to the normal factor of 1, so 2 reads as 1 + 2 = 3. The second
             // argument is the duration.
             start = [g] { g->SetTemporaryGenerationBoost(2.0f, 1.0f); };
             read = [g] { return g->temporaryGenerationMultiplier; };
         },
         1.0f, 3.0f, "icon-boost"},
        {"frenzy",
         [](eng::Engine& e, std::function<void()>& start, std::function<float()>& read) {
             auto* g = e.CreateObject("Spinner")->AddComponent<Spinner>();
             g->frenzyIcon = "icon-frenzy";
             start = [g] { g->ActivateFrenzyMode(1.0f); };
             // Joins the flag and the multiplier in one reading: -1 means no frenzy, whatever the
             // multiplier holds.
             read = [g] { return g->frenzy ? g->temporaryMaxSpeedMultiplier : -1.0f; };
         },
         -1.0f, 3.0f, "icon-frenzy"},
        {"orbit boost",
         [](eng::Engine& e, std::function<void()>& start, std::function<float()>& read) {
             auto* s = e.CreateObject("Solar")->AddComponent<SolarSystemManager>();
             s->orbitBoostIcon = "icon-orbit";
             // Unlike the spinner boost, the modifier is read back as given: 2.5, not 3.5.
             start = [s] { s->SetTemporaryOrbitModifier(2.5f, 1.0f); };
             read = [s] { return s->TemporaryOrbitSpeedModifier(); };
         },
         1.0f, 2.5f, "icon-orbit"},
        {"sale",
         [](eng::Engine& e, std::function<void()>& start, std::function<float()>& read) {
             auto* shop = e.CreateObject("Shop")->AddComponent<ShopBehaviour>();
             shop->saleIcon = "icon-sale";
             // The field read below is the share of the price still paid: a discount of 0.25 gives
             // 1 - 0.25 = 0.75, and 1 means no sale.
             start = [shop] { shop->SetTemporaryDiscount(0.25f, 1.0f); };
             read = [shop] { return shop->saleDiscountPercentage; };
         },
         1.0f, 0.75f, "icon-sale"},
    };
    return effects;
}

class TimerCountdownTest : public CoreFixture {
protected:
    TimerHandler* handler = nullptr;
    // These capture raw component pointers, so after NewEngine they must be refilled by Build
    // before being called.
    std::function<void()> start;
    std::function<float()> read;

    void Build(const TimedEffect& effect, bool withHandler) {
        BuildScene([&](eng::Engine& e) {
            if (withHandler) handler = e.CreateObject("Timers")->AddComponent<TimerHandler>();
            effect.build(e, start, read);
        });
        Frames(1);
        // Drops whatever building and the first frame logged, so NoHandlerLines counts only what
        // starting the effect causes.
        eng::Log::Clear();
    }
    int NoHandlerLines() {
        int n = 0;
        // The comparison is a bool, so a matching line adds one however often the phrase occurs in
        // it.
        for (auto& l : eng::Log::Drain())
            n += l.text.find("No timer handler") != std::string::npos;
        return n;
    }
};

TEST_F(TimerCountdownTest, EffectAppliesAndEndsOnTimeWithoutATimerHandler) {
    for (const TimedEffect& effect : Effects()) {
        SCOPED_TRACE(effect.name);
        // A new engine for each row keeps the previous effect's objects and timers out of this
        // one.
        NewEngine();
        Build(effect, false);
        ASSERT_EQ(TimerHandler::Instance(), nullptr);
        ASSERT_FLOAT_EQ(read(), effect.before);
        start();
        EXPECT_FLOAT_EQ(read(), effect.during);
        // The missing handler is reported once, and the effect has been applied all the same.
        EXPECT_EQ(NoHandlerLines(), 1);
        // The duration of 1 falls between 50 and 70 frames, as at 60 frames a second (about 0.83 s
        // and 1.17 s), so neither check sits on the boundary.
        Frames(50);
        EXPECT_FLOAT_EQ(read(), effect.during);
        Frames(20);
        EXPECT_FLOAT_EQ(read(), effect.before);
    }
}

TEST_F(TimerCountdownTest, WithATimerHandlerTheEffectShowsItsCountdown) {
    for (const TimedEffect& effect : Effects()) {
        SCOPED_TRACE(effect.name);
        NewEngine();
        Build(effect, true);
        start();
        EXPECT_FLOAT_EQ(read(), effect.during);
        EXPECT_EQ(NoHandlerLines(), 0);
        // Exactly one timer must be running, which also makes the index below valid.
        ASSERT_EQ(handler->RunningTimers().size(), 1u);
        EXPECT_EQ(handler->RunningTimers()[0]->icon, effect.icon);
        Frames(70);
        EXPECT_FLOAT_EQ(read(), effect.before);
        // The countdown row has to go when the effect ends, not linger after the value is
        // restored.
        EXPECT_TRUE(handler->RunningTimers().empty());
    }
}

}  // namespace
