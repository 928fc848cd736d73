#pragma once
// The real play scene in-process, with adverts the test answers by hand.
#include <functional>
#include <vector>

#include "bonuses/BonusDisplay.h"
#include "bonuses/BonusManager.h"
#include "tests/e2e/ProtocolFixture.h"
#include "tests/tutorial/PastTutorial.h"

// Adverts whose results the test delivers: Show keeps the callback, Deliver answers it.
struct HandAds {
    bool ready = true;
    std::vector<std::function<void(AdResult)>> shown;
    AdAccess Access() {
        return {[this] { return ready; },
                [this](std::function<void(AdResult)> cb) { shown.push_back(std::move(cb)); }};
    }
    void Deliver(AdResult r, std::size_t showing = 0) { shown.at(showing)(r); }
};

class BonusFixture : public ProtocolFixture {
protected:
    HandAds ads;
    // A player past the tutorial (as a save from before it loads): no step holds bonuses back.
    void StartGame(double clockStart, unsigned long long seed) {
        ProtocolFixture::StartGame(clockStart, seed);
        ASSERT_TRUE(LoadPastTheTutorial());
    }
    void SetUp() override {
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");  // past the splash card
        HandAdsIn();
    }
    void HandAdsIn() {
        BonusManager* m = BonusManager::Instance();
        ASSERT_NE(m, nullptr);
        m->ads = ads.Access();
        ASSERT_NE(m->bonusUI, nullptr);
        m->bonusUI->ads = ads.Access();
    }
    BonusManager& Manager() { return *BonusManager::Instance(); }
    nlohmann::json Bonus() { return Run("state")["bonus"]; }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        const nlohmann::json state = Run("state");
        for (auto& m : state["messages"])
            out.push_back(m.get<std::string>());
        return out;
    }
};
