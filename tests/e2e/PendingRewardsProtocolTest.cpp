// What the game showed as paid or pending, through the program: it is in the save on disk the
// moment it shows (so a kill keeps it), and a restart, a quit or a scene change brings it back.
// Welcome Back keeps one offer at a time and never leaves a panel that cannot be closed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SaveManager.h"
#include "platform/Content.h"
#include "platform/clock/DateTime.h"
#include "platform/save/SaveFile.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double kClock = 1'750'000'000.0;

class PendingRewardsProtocolTest : public ProtocolFixture {
protected:
    // The Welcome Back cases count up to two hours and claim a tenth, whatever the shipped
    // content counts and pays.
    void SetUp() override {
        json bonuses = eng::Content::Get("bonuses");
        bonuses["idleGenerationTime"] = 7200;
        bonuses["welcomeBackShare"] = 0.1;
        eng::Content::Override("bonuses", bonuses);
    }
    // Not in TearDown: the cases tear the game down between them.
    ~PendingRewardsProtocolTest() override { eng::Content::ClearOverrides(); }
    fs::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }

    void WriteSave(const json& tags) {
        fs::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags", tags}}.dump();
    }
    static json Text(const std::string& v) { return {{"type", "string"}, {"value", v}}; }
    static std::string SaveTime(double epochSeconds) {
        return SaveManager::SaveDateTime(
            eng::DateTime::FromEpochSeconds(static_cast<long long>(epochSeconds)));
    }

    // The save as it is on disk now, with no quit or pause to write it.
    eng::TaggedStore OnDisk() const {
        std::ifstream in(SavePath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        eng::TaggedStore s;
        std::string problem;
        EXPECT_TRUE(eng::SaveFile::Parse(bytes, s, problem)) << problem;
        return s;
    }
    double Matter() { return Run("state")["resources"]["matter"].get<double>(); }
    // The open offer's counted seconds (the clock moves by frames: within a second of whole).
    double Seconds() { return Run("state")["welcomeBack"]["seconds"].get<double>(); }

    // A planet in the first ring, then `away` seconds away: the Welcome Back panel is open.
    void WelcomeBackOpen(const std::string& away) {
        StartGame(kClock, 5);
        for (const char* l : {"press \"SplashCanvas/Splash\"", "press HUD/QuickBuy",
                              "press HUD/QuickBuy", "drag node:8 orbit:0", "wait 2"})
            ASSERT_EQ(Run(l)["ok"], true) << l;
        ASSERT_EQ(Run("restart " + away)["ok"], true);
        Run("press \"SplashCanvas/Splash\"");
        Run("wait 1");
        const json s = Run("state");
        ASSERT_EQ(s["state"], "Return");
        ASSERT_GT(s["rate"].get<double>(), 0.0);
    }
    // What the claim pays for `seconds` counted, at the rate now.
    double ClaimFor(double seconds) {
        return std::floor(Run("state")["rate"].get<double>() * seconds) * static_cast<double>(0.1f);
    }
};

}  // namespace

TEST_F(PendingRewardsProtocolTest, TheCentralLevelUpIsOnDiskWhenItShows) {
    WriteSave({{"resources", Text("1000,1000000,0")}});
    options.scene = 1;
    StartGame(kClock, 5);
    Run("wait 3");
    ASSERT_EQ(Run("hold HUD/AddButton 3")["ok"], true);
    const json s = Run("state");
    ASSERT_EQ(s["central"]["level"], 1);
    const eng::TaggedStore disk = OnDisk();
    EXPECT_EQ(disk.Get<std::int32_t>("solarLevel", -1), 1);
    EXPECT_EQ(disk.Get<std::int32_t>("startingPlanetLevel", -1),
              s["persistentUpgrades"]["startingPlanetLevel"].get<int>());
    EXPECT_NE(disk.Get<std::string>("persistentUpgrades", ""), "");
}

TEST_F(PendingRewardsProtocolTest, ACodeIsOnDiskWhenGranted) {
    WriteSave({{"resources", Text("1000,0,0")}});
    StartGame(kClock, 5);
    Run("wait 3");
    Run("press HUD/OptionsHud/OpenOptions");
    ASSERT_EQ(Run("type HUD/OptionsPanel/Panel/CodeField STARDUST")["ok"], true);
    ASSERT_EQ(Matter(), 1'001'000.0);
    EXPECT_EQ(OnDisk().Get<std::string>("resources", "").rfind("1001000,", 0), 0u);
}

TEST_F(PendingRewardsProtocolTest, AnUnclaimedDailyRewardWaitsUntilItIsClaimed) {
    StartGame(static_cast<double>(eng::DateTime{2026, 3, 10, 12, 0, 0}.ToEpochSeconds()), 4);
    Run("wait 4");
    ASSERT_EQ(Run("restart 86400")["ok"], true);
    Run("wait 4");
    ASSERT_EQ(Run("state")["daily"]["waiting"], true);
    Run("pause");
    Run("resume");
    EXPECT_EQ(OnDisk().Get<bool>("dailyWaiting", false), true);

    // Reloads the same day keep it, and count no extra day.
    for (const char* reload : {"restart 60", "restart 0"}) {
        ASSERT_EQ(Run(reload)["ok"], true) << reload;
        Run("wait 4");
        const json d = Run("state")["daily"];
        EXPECT_EQ(d["waiting"], true) << reload;
        EXPECT_EQ(d["consecutiveDays"], 1) << reload;
        EXPECT_EQ(d["rewardLevel"], 0) << reload;
    }

    Run("press HUD/DailyHud/OpenDaily");
    ASSERT_EQ(Run("press \"Claim\"")["ok"], true);
    ASSERT_EQ(Run("state")["daily"]["rewardLevel"], 1);
    ASSERT_EQ(Run("restart 60")["ok"], true);
    Run("wait 4");
    EXPECT_EQ(Run("state")["daily"]["waiting"], false);
}

TEST_F(PendingRewardsProtocolTest, AnUnclaimedDailyRewardSurvivesTheWayThroughTheCentralSystem) {
    // Saved in the play scene an hour ago with the reward waiting; the player is in the central
    // system and goes back.
    const eng::DateTime now{2026, 3, 10, 12, 0, 0};
    WriteSave({{"resources", Text("1000,0,0")},
               {"rewards", Text("3,2")},
               {"dailyWaiting", {{"type", "bool"}, {"value", true}}},
               {"timeLeft", Text("2026:3:10:11:0:0")}});
    options.scene = 1;
    StartGame(static_cast<double>(now.ToEpochSeconds()), 5);
    Run("wait 3");
    ASSERT_EQ(Run("press HUD/ReturnButton")["ok"], true);
    Run("wait 4");
    const json s = Run("state");
    ASSERT_EQ(s["scene"], 0);
    EXPECT_EQ(s["daily"]["waiting"], true);
    EXPECT_EQ(s["daily"]["rewardLevel"], 3);
}

TEST_F(PendingRewardsProtocolTest, TheWaitingMarkCostsItselfAlone) {
    // Saved earlier the same day; only the mark differs.
    struct Case {
        const char* name;
        json mark;  // null: no tag (a save from before it)
        bool waiting;
    };
    const Case cases[] = {
        {"no tag", nullptr, false},
        {"waiting", {{"type", "bool"}, {"value", true}}, true},
        {"claimed", {{"type", "bool"}, {"value", false}}, false},
        {"a text", Text("yes"), false},
        {"a number", {{"type", "int"}, {"value", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        fs::remove_all(dir.path() / "Pellion");
        json tags = {{"resources", Text("1000,0,0")},
                     {"rewards", Text("5,1")},
                     {"timeLeft", Text("2026:3:10:11:0:0")}};
        if (!c.mark.is_null()) tags["dailyWaiting"] = c.mark;
        WriteSave(tags);
        StartGame(static_cast<double>(eng::DateTime{2026, 3, 10, 12, 0, 0}.ToEpochSeconds()), 4);
        Run("wait 2");
        const json s = Run("state");
        EXPECT_EQ(s["daily"]["waiting"], c.waiting);
        EXPECT_EQ(s["daily"]["rewardLevel"], 5);
        EXPECT_EQ(s["daily"]["consecutiveDays"], 1);
        EXPECT_EQ(s["resources"]["matter"], 1000.0);
    }
}

TEST_F(PendingRewardsProtocolTest, AnOpenWelcomeBackComesBackWithItsAmount) {
    // Left open and gone: a restart soon after shows the same offer, a later one counts the
    // absence since on top, up to the cap.
    struct Case {
        const char* leave;
        double counted;
    };
    const Case cases[] = {
        {"restart 60", 3600.0}, {"restart 300", 3900.0}, {"restart 10000", 7200.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        TearDown();
        fs::remove_all(dir.path() / "Pellion");
        WelcomeBackOpen("3600");
        ASSERT_NEAR(Seconds(), 3600.0, 1.0);
        ASSERT_EQ(Run(c.leave)["ok"], true);
        Run("press \"SplashCanvas/Splash\"");
        Run("wait 1");
        json s = Run("state");
        EXPECT_EQ(s["state"], "Return");
        EXPECT_NEAR(s["welcomeBack"]["seconds"].get<double>(), c.counted, 1.0);
        EXPECT_TRUE(s["stateQueue"].empty());
        const double before = s["resources"]["matter"].get<double>(), pay = ClaimFor(c.counted);
        ASSERT_EQ(Run("press \"HUD/WelcomeBack/Panel/Plain\"")["ok"], true);
        EXPECT_NEAR(Matter() - before, pay, 3.0);
        EXPECT_EQ(Run("state")["welcomeBack"]["open"], false);
    }
}

TEST_F(PendingRewardsProtocolTest, AnOpenWelcomeBackIsOnDiskAtTheNextSave) {
    WelcomeBackOpen("3600");
    Run("pause");
    Run("resume");
    EXPECT_NEAR(OnDisk().Get<double>("returnOffer", -1.0), 3600.0, 1.0);
    Run("press \"HUD/WelcomeBack/Panel/Plain\"");
    EXPECT_EQ(OnDisk().Get<double>("returnOffer", -1.0), 0.0);
}

TEST_F(PendingRewardsProtocolTest, ASavedOfferCostsItselfAlone) {
    struct Case {
        const char* name;
        json value;
        bool open;
        double seconds;
    };
    const Case cases[] = {
        {"an offer", {{"type", "double"}, {"value", 1800.0}}, true, 1800.0},
        {"above the cap", {{"type", "double"}, {"value", 1e9}}, true, 7200.0},
        {"negative", {{"type", "double"}, {"value", -5.0}}, false, 0.0},
        {"a text", Text("1800"), false, 0.0},
        {"none", {{"type", "double"}, {"value", 0.0}}, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        fs::remove_all(dir.path() / "Pellion");
        // A planet in the first ring, saved a minute ago.
        WriteSave({{"resources", Text("1000,0,0")},
                   {"PlanetInformation", Text("2,0,0")},
                   {"returnOffer", c.value},
                   {"timeLeft", Text(SaveTime(kClock - 60.0))}});
        StartGame(kClock, 5);
        Run("press \"SplashCanvas/Splash\"");
        Run("wait 1");
        const json s = Run("state");
        EXPECT_EQ(s["welcomeBack"]["open"], c.open);
        EXPECT_EQ(s["welcomeBack"]["seconds"], c.seconds);
        EXPECT_EQ(s["state"], c.open ? "Return" : "Game");
        EXPECT_EQ(s["resources"]["matter"], 1000.0);
    }
}

TEST_F(PendingRewardsProtocolTest, AwayAgainWhileWelcomeBackIsOpenKeepsOneOffer) {
    WelcomeBackOpen("3600");
    ASSERT_EQ(Run("away 1800")["ok"], true);
    json s = Run("state");
    EXPECT_EQ(s["state"], "Return");
    EXPECT_NEAR(s["welcomeBack"]["seconds"].get<double>(), 5400.0, 1.0);
    EXPECT_TRUE(s["stateQueue"].empty());
    bool shown = false;
    for (const json& c : Run("ui"))
        if (c["id"] == "HUD/WelcomeBack/Panel/Description")
            shown = c["text"].get<std::string>().find("540") != std::string::npos;
    EXPECT_TRUE(shown) << "the panel shows the whole absence";

    // Longer than the cap in all: counted up to it.
    ASSERT_EQ(Run("away 5000")["ok"], true);
    EXPECT_EQ(Seconds(), 7200.0);

    const double before = Matter(), pay = ClaimFor(7200.0);
    ASSERT_EQ(Run("press \"HUD/WelcomeBack/Panel/Plain\"")["ok"], true);
    EXPECT_NEAR(Matter() - before, pay, 3.0);

    // No panel left behind: the next pause and resume goes on playing, the HUD there.
    Run("pause");
    Run("resume");
    Run("wait 1");
    s = Run("state");
    EXPECT_EQ(s["state"], "Game");
    EXPECT_TRUE(s["stateQueue"].empty());
    bool gear = false;
    for (const json& c : Run("ui"))
        gear = gear || c["id"] == "HUD/OptionsHud/OpenOptions";
    EXPECT_TRUE(gear);
    // Away long enough again: a new offer, which pays.
    ASSERT_EQ(Run("away 600")["ok"], true);
    EXPECT_NEAR(Seconds(), 600.0, 1.0);
    const double again = Matter(), pay2 = ClaimFor(600.0);
    ASSERT_EQ(Run("press \"HUD/WelcomeBack/Panel/Plain\"")["ok"], true);
    EXPECT_NEAR(Matter() - again, pay2, 3.0);
    EXPECT_EQ(Run("state")["state"], "Game");
}

TEST_F(PendingRewardsProtocolTest, AnAdvertResultPendingAtARestartIsGrantedOrTheOfferKept) {
    // The frames between the press and the restart: none (the advert still on screen), or
    // enough for the reward to be reported but not yet told to the offer.
    for (int frames : {0, 2}) {
        SCOPED_TRACE("frames " + std::to_string(frames));
        TearDown();
        fs::remove_all(dir.path() / "Pellion");
        WelcomeBackOpen("3600");
        Run("wait 3");
        ASSERT_EQ(Run("state")["ads"]["ready"], true);
        const double before = Matter(), pay = 2.0 * ClaimFor(3600.0);
        Run("ad show reward");
        ASSERT_EQ(Run("press \"HUD/WelcomeBack/Panel/Advert\"")["ok"], true);
        if (frames) Run("step " + std::to_string(frames));
        ASSERT_EQ(Run("restart 10")["ok"], true);
        Run("press \"SplashCanvas/Splash\"");
        Run("wait 1");
        const json s = Run("state");
        const double got = s["resources"]["matter"].get<double>() - before;
        const bool paid = std::fabs(got - pay) < 5.0;
        const bool kept = std::fabs(s["welcomeBack"]["seconds"].get<double>() - 3600.0) < 1.0 &&
                          s["state"] == "Return";
        EXPECT_TRUE(paid != kept) << "paid " << got << " of " << pay << ", offer "
                                  << s["welcomeBack"].dump();
        if (frames) {
            EXPECT_TRUE(paid) << "the reward had been earned";
        }
    }
}

TEST_F(PendingRewardsProtocolTest, ABoostAdvertRewardedAtARestartIsGranted) {
    WriteSave({{"resources", Text("1000,0,0")}});
    StartGame(kClock, 5);
    Run("wait 3");
    Run("ad load ok");
    Run("wait 2");
    Run("press HUD/BoostHud/OpenBoost");
    Run("ad show reward");
    ASSERT_EQ(Run("press HUD/BoostHud/ExtraBoostPanel/Panel/Advert")["ok"], true);
    Run("step 2");
    ASSERT_EQ(Run("restart 10")["ok"], true);
    Run("wait 1");
    EXPECT_GT(Run("state")["bonus"]["extraBoost"].get<double>(), 0.0);
}

// A bonus offer's advert whose reward is due at a restart pays what it pays in play: the
// wormhole's Matter comes back with the next start, whichever frame the restart falls on.
TEST_F(PendingRewardsProtocolTest, ABonusOfferAdvertRewardedAtARestartIsGranted) {
    double paidInPlay = -1.0;
    // 8 frames: paid before the restart, the amount the others must come back with.
    for (int frames : {8, 1, 2, 3, 4}) {
        SCOPED_TRACE("frames " + std::to_string(frames));
        TearDown();
        fs::remove_all(dir.path() / "Pellion");
        WriteSave({{"resources", Text("1000,0,0")}});
        StartGame(kClock, 5);
        Run("press \"SplashCanvas/Splash\"");
        Run("wait 3");
        ASSERT_EQ(Run("bonus spawn ResourceAmount")["ok"], true);
        Run("wait 2");
        ASSERT_EQ(Run("tap bonus")["ok"], true);
        const double before = Matter();
        Run("ad show reward");
        ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Advert")["ok"], true);
        Run("step " + std::to_string(frames));
        ASSERT_EQ(Run("restart 10")["ok"], true);
        Run("wait 1");
        const double got = Matter() - before;
        if (paidInPlay < 0.0) {
            ASSERT_GT(got, 0.0);
            paidInPlay = got;
        } else {
            EXPECT_DOUBLE_EQ(got, paidInPlay);
        }
    }
}
