#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>

#include "platform/save/NumberText.h"
#include "tests/core/CoreFixture.h"

namespace {

class SaveTest : public CoreFixture {
protected:
    SavedThing* thing = nullptr;
    SavedThing* other = nullptr;
    std::vector<double> returns;
    int loadsFinished = 0;
    std::vector<std::string> order;
    bool subscribed = false;

    void Build() {
        BuildScene([this](eng::Engine& e) {
            thing = e.CreateObject("Thing")->AddComponent<SavedThing>();
            other = e.CreateObject("Other")->AddComponent<SavedThing>();
            other->tag = "other";
        });
        if (!subscribed) {
            subscribed = true;
            SaveManager::OnReturnToGame.Subscribe([this](double s) {
                returns.push_back(s);
                order.push_back("return");
            });
        }
        // Load-finished subscribers are dropped at every scene change, so subscribe per scene.
        SaveManager::OnLoad.Subscribe([this] {
            ++loadsFinished;
            order.push_back("load");
        });
        Frames(1);
    }
    std::string FileText() {
        std::ifstream in(saveFile->Path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(SaveTest, FirstStartGivesEveryOwnerItsDefaults) {
    Build();
    EXPECT_EQ(thing->defaults, 1);
    EXPECT_EQ(other->defaults, 1);
    EXPECT_EQ(thing->loads, 0);
    EXPECT_TRUE(eng::Log::Contains("Loading SavedThing as default"));
    EXPECT_EQ(loadsFinished, 1);
    EXPECT_TRUE(returns.empty());
    EXPECT_TRUE(saveManager->gameStarted);
}

TEST_F(SaveTest, PauseWritesAndAResumeAfterMoreThanTwoMinutesRaisesTheReturn) {
    Build();
    thing->text = "kept";
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(eng::Log::Contains("Saving!"));
    EXPECT_TRUE(saveFile->Exists());
    clock->Advance(100);
    engine->SetApplicationPaused(false);
    EXPECT_TRUE(returns.empty());
    engine->SetApplicationPaused(true);
    clock->Advance(121);
    engine->SetApplicationPaused(false);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_NEAR(returns[0], 121.0, 1.0);
}

TEST_F(SaveTest, AnOldTimeStampRaisesTheReturnBeforeLoadFinishes) {
    Build();
    thing->text = "from before";
    thing->amount = 1234.5;
    saveManager->Save();
    engine.reset();
    clock->Advance(600);
    NewEngine();
    returns.clear();
    order.clear();
    Build();
    EXPECT_EQ(thing->text, "from before");
    EXPECT_EQ(thing->amount, 1234.5);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_NEAR(returns[0], 600.0, 1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"return", "load"}));
}

TEST_F(SaveTest, TagsNoCurrentOwnerWritesPassThrough) {
    Build();
    saveManager->loadedData.Set("solarLevel", std::int32_t{4});
    saveManager->Save();
    engine.reset();
    NewEngine();
    Build();
    saveManager->Save();
    eng::TaggedStore store;
    saveFile->Load(store);
    EXPECT_EQ(store.Get<std::int32_t>("solarLevel", -1), 4);
    EXPECT_TRUE(store.Has("thing"));
    EXPECT_TRUE(store.Has("timeLeft"));
}

TEST_F(SaveTest, AFailingOwnerIsLoggedAndTheOthersStillLoad) {
    Build();
    thing->text = "t";
    other->text = "o";
    saveManager->Save();
    engine.reset();
    NewEngine();
    BuildScene([this](eng::Engine& e) {
        thing = e.CreateObject("Thing")->AddComponent<SavedThing>();
        thing->throwOnLoad = true;
        other = e.CreateObject("Other")->AddComponent<SavedThing>();
        other->tag = "other";
    });
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("Exception caught whilst loading: SavedThing"));
    EXPECT_EQ(other->text, "o");
}

TEST_F(SaveTest, DeleteSaveStopsEverySaveForTheRestOfTheProcess) {
    Build();
    saveManager->Save();
    ASSERT_TRUE(saveFile->Exists());
    saveManager->DeleteSave();
    EXPECT_FALSE(saveFile->Exists());
    engine->Quit();
    EXPECT_FALSE(saveFile->Exists());
    // A scene change in the same process still does not write.
    GameManager::Instance()->ChangeScene(1);
    Frames(2);
    EXPECT_FALSE(saveFile->Exists());
    // The next start finds no file.
    engine.reset();
    SaveManager::ResetProcessState();
    NewEngine();
    Build();
    EXPECT_EQ(thing->defaults, 1);
}

TEST_F(SaveTest, ADecimalCommaLocaleStillWritesAPoint) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const char* cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Build();
    thing->amount = 1234.5;
    thing->text = eng::FormatDouble(1234.5);
    saveManager->Save();
    std::string text = FileText();
    std::locale::global(previous);
    if (cLocale) std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(text.find("1234.5"), std::string::npos);
    EXPECT_EQ(text.find("1234,5"), std::string::npos);
    double back = 0;
    ASSERT_TRUE(eng::ParseDouble(thing->text, back));
    EXPECT_EQ(back, 1234.5);
}

TEST_F(SaveTest, AnUnreadableFileIsMovedAsideAndThePlayerIsTold) {
    std::filesystem::create_directories(saveFile->Path().parent_path());
    {
        std::ofstream out(saveFile->Path());
        out << "{ not a save";
    }
    std::string told;
    auto h = SaveManager::OnLoadProblem.Subscribe([&](const std::string& t) { told = t; });
    Build();
    SaveManager::OnLoadProblem.Unsubscribe(h);
    EXPECT_EQ(thing->defaults, 1);
    EXPECT_NE(told.find("could not be read"), std::string::npos);
    bool asideFound = false;
    for (auto& f : std::filesystem::directory_iterator(saveFile->Path().parent_path()))
        if (f.path().filename().string().find("saveData.txt.broken-") == 0) {
            asideFound = true;
            std::ifstream in(f.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not a save");
        }
    EXPECT_TRUE(asideFound);
}

TEST(SaveDateTimeTest, ParsesSixPartsAndFallsBackOtherwise) {
    eng::DateTime fallback{2000, 1, 1, 0, 0, 0};
    eng::Log::Clear();
    EXPECT_EQ(SaveManager::GetDateTime("2024:3:7:9:5:12", fallback),
              (eng::DateTime{2024, 3, 7, 9, 5, 12}));
    EXPECT_EQ(SaveManager::SaveDateTime(eng::DateTime{2024, 3, 7, 9, 5, 12}), "2024:3:7:9:5:12");
    EXPECT_EQ(SaveManager::GetDateTime("", fallback), fallback);
    EXPECT_FALSE(eng::Log::Contains("Failed to load time!"));
    for (const char* bad : {"2024:3:7:9:5", "2024:13:7:9:5:12", "2024:2:30:1:1:1", "a:b:c:d:e:f",
                            "2024:3:7:9:5:12:1"}) {
        eng::Log::Clear();
        EXPECT_EQ(SaveManager::GetDateTime(bad, fallback), fallback) << bad;
        EXPECT_TRUE(eng::Log::Contains("Failed to load time!")) << bad;
    }
}

TEST_F(SaveTest, ABadTimeStampMeansNoReturnEvent) {
    Build();
    saveManager->Save();
    eng::TaggedStore store;
    saveFile->Load(store);
    store.Set("timeLeft", std::string("yesterday"));
    saveFile->Commit(store);
    engine.reset();
    clock->Advance(1000);
    NewEngine();
    returns.clear();
    Build();
    EXPECT_TRUE(returns.empty());
    EXPECT_TRUE(eng::Log::Contains("Failed to load time!"));
}
