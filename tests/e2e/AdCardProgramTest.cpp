// The window's advert card in the whole play scene, headless: its countdown runs on the frames'
// real time and the player collects with a real press, as in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/AdCardDirector.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class AdCardProgramTest : public ProtocolFixture {
protected:
    // Past the first lessons (the spinner's too), a planet in the first ring earning.
    void StartWithTheCard() {
        std::filesystem::create_directories(dir.path() / "Pellion");
        std::ofstream(dir.path() / "Pellion" / "saveData.txt")
            << R"({"format": "pellion-save", "version": 1, "tags": {)"
               R"("PlanetInformation": {"type": "string", "value": "5,8,0"},)"
               R"("tutorialInfo": {"type": "string", "value": "-1:0,1,2,3,4,5,6"}}})";
        options.headless = true;
        options.dataDir = dir.path().string();
        options.clockStart = 1'750'000'000.0;
        options.seed = 3;
        session = std::make_unique<app::GameSession>(options, true);
        session->UseAdDirector(std::make_shared<AdCardDirector>());
        session->Start();
        protocol = std::make_unique<app::Protocol>(*session, out, err);
        Run("wait 4");  // past the splash; the first advert has loaded
        ASSERT_EQ(Run("state")["ads"]["ready"], true);
    }
    nlohmann::json State() { return Run("state"); }
};

}  // namespace

// A lesson that begins while the card is up (a wormhole coming out), at any point of the
// showing, must not cost the boost the player watched for: during the count, on the frames
// before the collect, or while the reward travels from the advert worker to the offer (the
// frames between the press and the boost).
TEST_F(AdCardProgramTest, ABoostWatchedToTheEndPaysWhenALessonBeginsDuringTheCard) {
    for (const int framesFromCollect : {-300, -2, -1, 0, 1, 2, 3, 4, 5, 6, 8}) {
        SCOPED_TRACE(framesFromCollect);
        if (session) TearDown();
        StartWithTheCard();
        const double rate = State()["rate"].get<double>();
        ASSERT_GT(rate, 0.0);
        ASSERT_EQ(Run("press HUD/BoostHud/OpenBoost")["ok"], true);
        ASSERT_EQ(Run("press HUD/BoostHud/ExtraBoostPanel/Panel/Advert")["ok"], true);
        ASSERT_EQ(Run("press AdvertCanvas/Card/CollectAdvert")["ok"], false)
            << "the count runs first";
        Run("wait 5.5");
        auto lesson = [&] {
            ASSERT_EQ(Run("bonus spawn ResourceAmount")["ok"], true);
            EXPECT_EQ(State()["tutorial"]["stage"], "Wormhole");
        };
        if (framesFromCollect < 0) {
            Run("step " + std::to_string(300 + framesFromCollect));
            lesson();
            Run("step " + std::to_string(-framesFromCollect));
        }
        ASSERT_EQ(Run("press AdvertCanvas/Card/CollectAdvert")["ok"], true);
        if (framesFromCollect >= 0) {
            Run("step " + std::to_string(framesFromCollect));
            lesson();
        }
        Run("wait 1");
        const nlohmann::json s = State();
        EXPECT_GT(s["bonus"]["extraBoost"].get<double>(), 890.0) << s["bonus"].dump();
        EXPECT_NEAR(s["rate"].get<double>(), rate * 1.5, rate * 1e-6);
    }
}

// The same boost with no lesson in between: the reference the case above must match.
TEST_F(AdCardProgramTest, ABoostWatchedToTheEndPays) {
    StartWithTheCard();
    const double rate = State()["rate"].get<double>();
    ASSERT_EQ(Run("press HUD/BoostHud/OpenBoost")["ok"], true);
    ASSERT_EQ(Run("press HUD/BoostHud/ExtraBoostPanel/Panel/Advert")["ok"], true);
    Run("wait 6");
    ASSERT_EQ(Run("press AdvertCanvas/Card/CollectAdvert")["ok"], true);
    Run("wait 1");
    const nlohmann::json s = State();
    EXPECT_GT(s["bonus"]["extraBoost"].get<double>(), 890.0) << s["bonus"].dump();
    EXPECT_NEAR(s["rate"].get<double>(), rate * 1.5, rate * 1e-6);
}

// The card thanks the player only once the advert has been watched out.
TEST_F(AdCardProgramTest, TheCardSaysWhatTheCountIsForAndThanksOnlyOnceItIsOut) {
    StartWithTheCard();
    auto shown = [this](const std::string& id) {
        for (const nlohmann::json& c : Run("ui"))
            if (c["id"] == id) return c["text"].get<std::string>();
        return std::string();
    };
    ASSERT_EQ(Run("press HUD/BoostHud/OpenBoost")["ok"], true);
    ASSERT_EQ(Run("press HUD/BoostHud/ExtraBoostPanel/Panel/Advert")["ok"], true);
    EXPECT_EQ(shown("AdvertCanvas/Card/Title"), "Advert playing");
    EXPECT_EQ(shown("AdvertCanvas/Card/Caption"), "Watch to the end for your reward");
    Run("wait 4");
    EXPECT_EQ(shown("AdvertCanvas/Card/Title"), "Advert playing");
    Run("wait 1.5");
    EXPECT_EQ(shown("AdvertCanvas/Card/Title"), "Thanks for watching");
    EXPECT_EQ(shown("AdvertCanvas/Card/Caption"), "Reward earned!");
}
