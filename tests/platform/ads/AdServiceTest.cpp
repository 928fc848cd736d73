/*
 * Drives rewarded adverts through a service whose outcomes are scripted by a director, and checks
 * which events come out and in what order. Handlers on each advert write into one shared record,
 * noting the thread and the main loop's drain count. Tests queue an outcome, call Load or Show,
 * then step the engine so that the work can proceed before the record is read. Loading needs
 * Initialize first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ScriptedAdDirector.h"

using namespace eng;

namespace {

// What an advert raised, with the drain it was raised before and whether it came off the main
// thread.
struct Raised {
    // Guards the fields below, because the handlers run on another thread than the one that made
    // the advert.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::int64_t> drains;
    bool allOffMain = true;
};

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override { engine.mainLoop().SetLockstep(true); }
    // Members are destroyed in reverse order, so raised would go before service; dropping the
    // service here keeps the record alive while handlers may still write to it.
    void TearDown() override { service.reset(); }

    std::shared_ptr<RewardedAd> Watched(const std::string& unit) {
        auto ad = service->CreateRewardedAd(unit);
        // The thread id is captured when the advert is made, on the test's thread, and compared
        // later inside the handler.
        auto note = [this, main = std::this_thread::get_id()](const char* name) {
            std::lock_guard<std::mutex> lock(raised.mutex);
            raised.events.push_back(name);
            // The count of drains already done plus one names the next drain, the one this event
            // precedes.
            raised.drains.push_back(engine.mainLoop().drains() + 1);
            if (std::this_thread::get_id() == main) raised.allOffMain = false;
        };
        ad->loaded.SubscribeForever([note] { note("loaded"); });
        ad->failedToLoad.SubscribeForever([note](const std::string&) { note("failed"); });
        ad->opening.SubscribeForever([note] { note("opening"); });
        ad->userEarnedReward.SubscribeForever([note] { note("reward"); });
        ad->closed.SubscribeForever([note] { note("closed"); });
        return ad;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }

    Engine engine;
    std::shared_ptr<ScriptedAdDirector> director = std::make_shared<ScriptedAdDirector>();
    std::unique_ptr<AdService> service = std::make_unique<AdService>(engine.mainLoop(), director);
    Raised raised;
};

}  // namespace

TEST_F(AdServiceTest, ShowingsRaiseTheirEventsOnTheWorkerInTheirOrder) {
    struct Case {
        const char* name;
        AdShowScript script;
        std::vector<std::string> events;  // after "loaded"
    };
    const Case cases[] = {
        {"reward", AdShowScript::Reward, {"opening", "reward", "closed"}},
        {"skip", AdShowScript::Skip, {"opening", "closed"}},
        {"skip then reward", AdShowScript::SkipThenReward, {"opening", "closed", "reward"}},
        {"none", AdShowScript::None, {}},
    };
    service->Initialize("app");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.events.clear();
        raised.drains.clear();
        auto ad = Watched("unit");
        ad->Load(AdRequest{});
        Frames(1);
        ASSERT_TRUE(ad->IsLoaded());
        director->QueueShow(c.script);
        ad->Show();
        // A shown advert is spent: a second show raises nothing more.
        ad->Show();
        Frames(10);
        std::vector<std::string> expected{"loaded"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(raised.events, expected);
        EXPECT_TRUE(raised.allOffMain);
        if (c.script == AdShowScript::SkipThenReward) {
            // Index 2 is "closed", after "loaded" and "opening". Were it noted before drain 5, the
            // reward would have to come before drain 8 or later.
            EXPECT_GT(raised.drains.back(), raised.drains[2] + 2) << "the reward comes late";
        }
    }
}

TEST_F(AdServiceTest, LoadsFailWithoutInitialiseOrUnitAndWhenTheDirectorSaysSo) {
    // Loaded ahead of Initialize, this advert gives the first "failed"; the empty unit and the
    // director's refusal give the other two.
    auto before = Watched("unit");
    before->Load(AdRequest{});
    Frames(1);
    service->Initialize("app");
    auto noUnit = Watched("");
    noUnit->Load(AdRequest{});
    // One queued refusal covers one load: refused takes it, and fine, loaded straight after,
    // succeeds.
    director->QueueLoad(false);
    auto refused = Watched("unit");
    refused->Load(AdRequest{});
    auto fine = Watched("unit");
    fine->Load(AdRequest{});
    Frames(1);
    EXPECT_EQ(raised.events, (std::vector<std::string>{"failed", "failed", "failed", "loaded"}));
    EXPECT_FALSE(refused->IsLoaded());
    EXPECT_TRUE(fine->IsLoaded());
}
