// The rating and feedback form in the real play scene, driven through the protocol, posting to
// a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/GameStateManager.h"
#include "core/StatTracking.h"
#include "core/TutorialGate.h"
#include "platform/Content.h"
#include "tests/e2e/ProtocolFixture.h"
#include "services/ServiceSettings.h"
#include "tests/tutorial/PastTutorial.h"
#include "tests/platform/services/FormServer.h"

namespace {

const std::string kForm = "HUD/Feedback/Form/Panel/";

std::string Star(int stars) {
    return kForm + "Stars/Star" + (stars > 1 ? "[" + std::to_string(stars - 1) + "]" : "");
}

class FeedbackProgramTest : public ProtocolFixture {
protected:
    // Each start in a folder of its own: a form sent in one case stays sent.
    void StartWithServer(const FormServer& server) { StartWithAddress(server.Url()); }
    void StartWithAddress(const std::string& url) {
        eng::Content::Override("services", {{"formAddress", url}});
        folders.push_back(std::make_unique<TempDir>());
        options.headless = true;
        options.dataDir = folders.back()->path().string();
        options.clockStart = 1'750'000'000.0;
        options.seed = 5;
        // Long frames: the invitation needs a minute of game time.
        options.dt = 0.25f;
        session = std::make_unique<app::GameSession>(options, true);
        session->Start();
        protocol = std::make_unique<app::Protocol>(*session, out, err);
        // A player past the tutorial (as a save from before it loads): the badge waits while a
        // step shows, which has a case of its own.
        ASSERT_TRUE(LoadPastTheTutorial());
        // The test machine may have no network interface at all; the server is on loopback.
        Ok("network on");
    }
    std::filesystem::path DataFolder() const { return folders.back()->path() / "Pellion"; }
    std::vector<std::unique_ptr<TempDir>> folders;
    void TearDown() override {
        ProtocolFixture::TearDown();
        eng::Content::ClearOverrides();
    }
    nlohmann::json Feedback() { return Run("state")["feedback"]; }
    void Ok(const std::string& line) {
        const nlohmann::json answer = Run(line);
        ASSERT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
    }
    // A new best level shows its planet's showcase first; it closes by its button once its
    // animation is over, as a player would close it.
    void ReachLevel(int level) {
        StatTracking::Instance()->SetStat("MaxPlanetLevel", level);
        for (int i = 0; i < 40 && Run("state")["state"] == "PlanetUnlock"; ++i) {
            for (const nlohmann::json& c : Run("ui")) {
                const std::string id = c.value("id", std::string());
                if (id.find("PlanetUnlock/Continue") != std::string::npos &&
                    id.find('/', id.find("Continue")) == std::string::npos &&
                    c.value("interactable", false))
                    Run("press " + id);
            }
            Run("step 2");
        }
        ASSERT_EQ(Run("state")["state"], "Game");
    }
    void OpenForm() {
        ReachLevel(7);
        Ok("wait 62");
        ASSERT_TRUE(Feedback()["badge"]);
        Ok("press HUD/Feedback/Badge");
        ASSERT_EQ(Feedback()["screen"], "form");
    }
    // The post runs on a worker; frames go on (a bounded number) until its answer is in.
    void WaitWhileSending() {
        for (int i = 0; i < 4000 && Feedback()["screen"] == "sending"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Run("step 1");
        }
        ASSERT_NE(Feedback()["screen"], "sending");
    }
    void Send(int stars, const std::string& comment) {
        OpenForm();
        Ok("press " + Star(stars));
        nlohmann::json escaped = comment;
        Ok("type " + kForm + "Comment " + escaped.dump());
        Ok("press " + kForm + "Submit");
        WaitWhileSending();
    }
    std::string ControlText(const std::string& id) {
        for (const nlohmann::json& c : Run("ui"))
            if (c["id"] == id) return c["text"];
        return "<not shown>";
    }
};

}  // namespace

// Three stars or fewer thank the player; four or five ask for the store. The form carries the
// configured keys, the kept device identifier, the stars and the comment as typed.
TEST_F(FeedbackProgramTest, TheRatingIsPostedAndPicksTheThanksPanel) {
    struct Case {
        int stars;
        const char* field;
        const char* screen;
    };
    const Case cases[] = {
        {3, "3", "thanks"}, {4, "4", "highPraise"}, {1, "1", "thanks"}, {5, "5", "highPraise"}};
    const std::string comment = "Rings & suns = 100% \"fun\" + 'more' \xc3\xbc\xe2\x98\x85 #1?";
    for (const Case& c : cases) {
        FormServer server;
        StartWithServer(server);
        Send(c.stars, comment);
        const nlohmann::json f = Feedback();
        EXPECT_EQ(f["screen"], c.screen) << c.stars;
        EXPECT_TRUE(f["sent"]);
        EXPECT_FALSE(f["badge"]);
        std::ifstream idFile(DataFolder() / "deviceId");
        std::string deviceId;
        idFile >> deviceId;
        const std::vector<FormServer::Request> got = server.Requests();
        ASSERT_EQ(got.size(), 1u) << c.stars;
        const std::vector<std::pair<std::string, std::string>> expected{
            {"entry.785021572", deviceId},
            {"entry.1538574487", c.field},
            {"entry.1165129310", comment}};
        EXPECT_EQ(got[0].fields, expected) << got[0].body;
        EXPECT_EQ(got[0].method, "POST");
        TearDown();
    }
}

TEST_F(FeedbackProgramTest, GemsShownCountTheStarAndACommentOfSixCharacters) {
    struct Case {
        bool star;
        const char* comment;
        const char* shown;
    };
    const Case cases[] = {
        {false, "", "0"},
        {true, "", "5"},
        {true, "12345", "5"},
        {true, "123456", "20"},
        {false, "123456", "15"},
        {true, "\xc3\xa9\xc3\xa9\xc3\xa9", "5"},
        {true, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "20"},
    };
    FormServer server;
    StartWithServer(server);
    OpenForm();
    for (const Case& c : cases) {
        if (c.star) Ok("press " + Star(2));
        nlohmann::json escaped = c.comment;
        Ok("type " + kForm + "Comment " + escaped.dump());
        EXPECT_EQ(ControlText(kForm + "Gems/Count"), c.shown) << c.comment;
        if (c.star) break;  // a star stays picked: the cases after it all have one
    }
    for (const Case& c : cases) {
        if (!c.star) continue;
        nlohmann::json escaped = c.comment;
        Ok("type " + kForm + "Comment " + escaped.dump());
        EXPECT_EQ(ControlText(kForm + "Gems/Count"), c.shown) << c.comment;
    }
    EXPECT_TRUE(server.Requests().empty());
}

// The badge shows exactly while the conditions hold: level 7, no tutorial step, not sent, in
// the plain game state, and more than 60 ticks since the scene started.
TEST_F(FeedbackProgramTest, TheBadgeWaitsForLevelSevenAMinuteAndThePlainGame) {
    FormServer server;
    StartWithServer(server);
    ReachLevel(6);
    for (int i = 0; i < 20; ++i) {
        Ok("wait 10");
        ASSERT_FALSE(Feedback()["badge"]) << "level 6 at " << Feedback()["timePlayed"];
    }
    Ok("restart");
    Ok("network on");
    ReachLevel(7);
    bool seen = false;
    for (int i = 0; i < 70; ++i) {
        Ok("wait 1");
        const nlohmann::json f = Feedback();
        EXPECT_EQ(f["badge"], f["timePlayed"].get<double>() > 60.0) << f.dump();
        seen = seen || f["badge"];
    }
    EXPECT_TRUE(seen);

    // Another state hides it at the next tick; back in the game it returns.
    GameStateManager::Instance()->ChangeGameState(GameState::Shop);
    Ok("wait 1.5");
    EXPECT_FALSE(Feedback()["badge"]);
    GameStateManager::Instance()->ReturnToBaseState();
    Ok("wait 1.5");
    EXPECT_TRUE(Feedback()["badge"]);

    TutorialGate::Of(session->engine()).stepShowing = true;
    Ok("wait 1.5");
    EXPECT_FALSE(Feedback()["badge"]);
    TutorialGate::Of(session->engine()).stepShowing = false;
    Ok("wait 1.5");
    EXPECT_TRUE(Feedback()["badge"]);

    // Put off for now: gone for this scene, back on the next load.
    Ok("press HUD/Feedback/Badge/NotNow");
    EXPECT_FALSE(Feedback()["menuActive"]);
    Ok("wait 70");
    EXPECT_FALSE(Feedback()["badge"]);
    Ok("restart");
    ReachLevel(7);
    Ok("wait 62");
    EXPECT_TRUE(Feedback()["badge"]);
}

TEST_F(FeedbackProgramTest, WithoutANetworkNothingIsSentAndTheFormStays) {
    FormServer server;
    StartWithServer(server);
    OpenForm();
    Ok("press " + Star(4));
    Ok("network off");
    Ok("press " + kForm + "Submit");
    EXPECT_EQ(Feedback()["screen"], "noConnection");
    EXPECT_FALSE(Feedback()["sent"]);
    Ok("press HUD/Feedback/NoConnection/Panel/Ok");
    EXPECT_EQ(Feedback()["screen"], "form");
    Ok("wait 2");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Feedback()["sent"]);

    Ok("network on");
    Ok("press " + kForm + "Submit");
    WaitWhileSending();
    EXPECT_TRUE(Feedback()["sent"]);
    EXPECT_EQ(server.Requests().size(), 1u);
}

// A server that fails still got the answer: the error is logged, the player is thanked, and
// the form counts as sent, for good: the next start never shows the menu.
TEST_F(FeedbackProgramTest, AServerErrorIsLoggedAndStillCountsAsSent) {
    FormServer server(500);
    StartWithServer(server);
    Run("log");
    Send(2, "meh");
    EXPECT_EQ(Feedback()["screen"], "thanks");
    EXPECT_TRUE(Feedback()["sent"]);
    bool logged = false;
    const nlohmann::json lines = Run("log")["lines"];
    for (const nlohmann::json& line : lines)
        logged = logged || (line["level"] == "error" &&
                            line["text"].get<std::string>().find("500") != std::string::npos &&
                            line["text"].get<std::string>().find("127.0.0.1") == std::string::npos);
    EXPECT_TRUE(logged) << lines.dump();
    EXPECT_EQ(server.Requests().size(), 1u);

    Ok("press HUD/Feedback/Thanks/Panel/Close");
    EXPECT_EQ(Run("state")["state"], "Game");
    EXPECT_FALSE(Feedback()["menuActive"]);
    Ok("restart");
    Ok("network on");
    EXPECT_FALSE(Feedback()["menuActive"]);
    EXPECT_TRUE(Feedback()["sent"]);
    ReachLevel(7);
    Ok("wait 62");
    EXPECT_FALSE(Feedback()["badge"]);
}

TEST_F(FeedbackProgramTest, ThanksPanelsOpenTheStoreOrTheChat) {
    struct Case {
        int stars;
        const char* button;
        const char* opened;
    };
    const Case cases[] = {{5, "HUD/Feedback/HighPraise/Panel/Store", "store"},
                          {2, "HUD/Feedback/Thanks/Panel/Chat", "chat"}};
    for (const Case& c : cases) {
        FormServer server;
        StartWithServer(server);
        Send(c.stars, "");
        Ok(std::string("press ") + c.button);
        EXPECT_EQ(Feedback()["opened"], nlohmann::json::array({c.opened}));
        TearDown();
    }
}

// The outside services start with the game; every resume, and no pause, reports a return.
TEST_F(FeedbackProgramTest, OutsideServicesStartAndReconnectOnResume) {
    FormServer server;
    eng::Log::Clear();
    StartWithServer(server);
    std::vector<std::string> lines;
    for (const eng::LogLine& l : eng::Log::Snapshot())
        lines.push_back(l.text);
    const auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    ASSERT_LT(at("Yeah Dont destroy is here buddy."), static_cast<long>(lines.size()));
    EXPECT_LT(at("Yeah Dont destroy is here buddy."), at("Attribution service connected."));
    EXPECT_EQ(Run("state")["services"]["attributionConnects"], 1);
    Ok("pause");
    EXPECT_EQ(Run("state")["services"]["attributionConnects"], 1);
    Ok("resume");
    EXPECT_EQ(Run("state")["services"]["attributionConnects"], 2);
    Ok("away 300");
    EXPECT_EQ(Run("state")["services"]["attributionConnects"], 3);
    for (int i = 0; i < 4000 && Run("state")["services"]["appServices"] == "checking"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Run("step 1");
    }
    EXPECT_EQ(Run("state")["services"]["appServices"], "ready");
}

// No outside identifier reaches the log, whatever happens to the post or the links.
TEST_F(FeedbackProgramTest, NoIdentifierIsEverLogged) {
    FormServer server(503);
    eng::Log::Clear();
    StartWithServer(server);
    Send(5, "hello there");
    Ok("press HUD/Feedback/HighPraise/Panel/Store");
    Ok("pause");
    Ok("resume");
    const ServiceSettings s = ReadServiceSettings();
    ASSERT_EQ(s.formAddress, server.Url());
    const std::string secrets[] = {server.Url(),
                                   "127.0.0.1",
                                   s.storeLink,
                                   s.chatLink,
                                   s.attributionKey,
                                   s.adverts.applicationId,
                                   s.adverts.rewardedUnitId};
    bool errorSeen = false;
    for (const eng::LogLine& l : eng::Log::Snapshot()) {
        errorSeen = errorSeen || l.level == eng::LogLevel::Error;
        for (const std::string& secret : secrets)
            EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
    }
    EXPECT_TRUE(errorSeen);
}

// A post in flight when the game quits (the server took it and keeps silent) is given up at
// once, not waited out; the form is kept and sent at the next start, and only the server's
// answer makes it count as sent.
TEST_F(FeedbackProgramTest, AFormInFlightAtAQuitIsKeptAndSentAtTheNextStart) {
    const SilentServer silent;
    StartWithAddress(silent.Url());
    OpenForm();
    Ok("press " + Star(2));
    Ok("type " + kForm + "Comment \"kept for later\"");
    Ok("press " + kForm + "Submit");
    silent.WaitForConnection();
    ASSERT_EQ(Feedback()["screen"], "sending");
    Ok("restart");
    nlohmann::json f = Feedback();
    EXPECT_FALSE(f["sent"]);
    EXPECT_TRUE(f["kept"]);
    EXPECT_FALSE(f["badge"]) << "the form is not asked for again";
    // The silent server stays: a connection it closed would be an answer of a kind.

    // The next start finds a server that answers.
    FormServer server;
    eng::Content::Override("services", {{"formAddress", server.Url()}});
    Ok("restart");
    Ok("network on");
    for (int i = 0; i < 4000 && server.Requests().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Run("step 1");
    }
    for (int i = 0; i < 4000 && !Feedback()["sent"].get<bool>(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Run("step 1");
    }
    f = Feedback();
    EXPECT_TRUE(f["sent"]);
    EXPECT_FALSE(f["kept"]);
    const std::vector<FormServer::Request> got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].fields.size(), 3u);
    EXPECT_EQ(got[0].fields[1].second, "2");
    EXPECT_EQ(got[0].fields[2].second, "kept for later");
    std::ifstream in(DataFolder() / "saveData.txt");
    const nlohmann::json saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["tags"]["feedbackDone"]["value"], true);
    EXPECT_FALSE(saved["tags"].contains("feedbackPending"));
}
