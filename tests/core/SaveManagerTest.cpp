/*
 * Takes the save system through whole game runs: a scene is built, its owners get values, a save
 * is made, the engine is destroyed and a second engine loads the same file. Tests then compare
 * what the owners hold, the order of events, the log, the toasts and the files on disk. The
 * fixtures' lists outlive an engine, while the component pointers belong to the scene built last.
 * A restart therefore goes engine.reset(), clock or file changes, NewEngine(), a build, and then
 * use of those pointers. Two plain tests call SaveManager's static time functions without an
 * engine.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <cmath>
#include <optional>

#include "core/Message.h"
#include "core/MessageHandler.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreFixture.h"

namespace {

class SaveTest : public CoreFixture {
protected:
    // Replaced by every build. After engine.reset() the old pointers must not be used until the
    // next scene is built.
    SavedThing* thing = nullptr;
    SavedThing* other = nullptr;
    // Seconds away, as passed to OnReturnToGame, one entry per event.
    std::vector<double> returns;
    int loadsFinished = 0;
    // Both subscribers append here, so a test can compare which event came first.
    std::vector<std::string> order;
    // Build runs again after an engine restart. The flag keeps the return subscription from being
    // made a second time, which would record one event twice.
    bool subscribed = false;
    eng::Connection returnConnection, loadConnection;

    // Builds two owners that differ in their tag, so their values land under separate names in one
    // store. The subscriptions are in place before the first frame, which is where loading
    // finishes: the first-start test counts exactly one load after this call.
    void Build() {
        BuildScene([this](eng::Engine& e) {
            thing = e.CreateObject("Thing")->AddComponent<SavedThing>();
            other = e.CreateObject("Other")->AddComponent<SavedThing>();
            other->tag = "other";
        });
        if (!subscribed) {
            subscribed = true;
            returnConnection = SaveManager::OnReturnToGame.Subscribe([this](double s) {
                returns.push_back(s);
                order.push_back("return");
            });
        }
        // Load-finished subscribers are dropped at every scene change, so subscribe per scene.
        loadConnection = SaveManager::OnLoad.Subscribe([this] {
            ++loadsFinished;
            order.push_back("load");
        });
        Frames(1);
    }
    // The raw text as written, for checks on the format itself that a parsed store would hide.
    std::string FileText() {
        std::ifstream in(saveFile->Path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

// With nothing saved before, owners are given defaults instead of a load, and without a time stamp
// there is no time away to report. Load-finished is raised all the same.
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
    // 100 s is under the two minutes, so this resume stays silent.
    clock->Advance(100);
    engine->SetApplicationPaused(false);
    EXPECT_TRUE(returns.empty());
    engine->SetApplicationPaused(true);
    // Time away counts from the latest pause: 121 s is reported, not 100 + 121 = 221.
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
    // Moved while no engine exists, so the 600 s lie between the saved stamp and the next start.
    clock->Advance(600);
    NewEngine();
    // The lists still hold the first start's events. Uncleared, order would read load, return,
    // load.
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
    // No component in this scene writes this tag. It goes into the file with the first save, is
    // loaded by the second engine and has to survive that engine's save as well.
    saveManager->loadedData.Set("solarLevel", std::int32_t{4});
    saveManager->Save();
    engine.reset();
    NewEngine();
    Build();
    saveManager->Save();
    eng::TaggedStore store;
    saveFile->Load(store);
    // The default -1 tells a lost tag from the stored 4.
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
    // Build would run the loading frame before returning, too late to set throwOnLoad. The scene
    // is therefore built by hand with the flag set inside the builder.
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
    // Quitting and changing scene are both tried after the deletion, as either one writing would
    // bring the file back.
    engine->Quit();
    EXPECT_FALSE(saveFile->Exists());
    // A scene change in the same process still does not write.
    GameManager::Instance()->ChangeScene(1);
    Frames(2);
    EXPECT_FALSE(saveFile->Exists());
    // The next start finds no file.
    engine.reset();
    // Plays the part of a new process: the stop on saving lasts as long as the process, and a new
    // engine alone is not a new process.
    ProcessStatics::ResetAll();
    NewEngine();
    Build();
    EXPECT_EQ(thing->defaults, 1);
}

TEST_F(SaveTest, ADecimalCommaLocaleStillWritesAPoint) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // Sets the C++ side, which streams use. The locale takes ownership of the facet, so the new
    // needs no delete. A locale built this way has no name, so the C library's locale is left
    // alone and is set separately below.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // Null when the system lacks this locale. The test then still covers the C++ side.
    const char* cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Build();
    thing->amount = 1234.5;
    // Sends a number through the text tag too, so FormatDouble is also tried under the comma.
    thing->text = eng::FormatDouble(1234.5);
    saveManager->Save();
    std::string text = FileText();
    // Both locales are process-wide, so they are put back before the first check. A failing ASSERT
    // returns at once and would otherwise leave the comma to later tests.
    std::locale::global(previous);
    if (cLocale) std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(text.find("1234.5"), std::string::npos);
    EXPECT_EQ(text.find("1234,5"), std::string::npos);
    double back = 0;
    ASSERT_TRUE(eng::ParseDouble(thing->text, back));
    EXPECT_EQ(back, 1234.5);
}

TEST_F(SaveTest, AnUnreadableFileIsMovedAsideAndThePlayerIsTold) {
    // Nothing has been saved yet, so the folder may not exist, and the stream below would not
    // create it.
    std::filesystem::create_directories(saveFile->Path().parent_path());
    {
        std::ofstream out(saveFile->Path());
        out << "{ not a save";
    }
    std::string told;
    // Subscribed before Build because the problem is told during loading. It is reset afterwards
    // since the lambda refers to a local variable.
    auto h = SaveManager::OnLoadProblem.Subscribe([&](const std::string& t) { told = t; });
    Build();
    h.Reset();
    EXPECT_EQ(thing->defaults, 1);
    EXPECT_NE(told.find("could not be read"), std::string::npos);
    // The name's ending is not known here, so the folder is searched by prefix. The content must
    // be unchanged, which keeps the player's data recoverable.
    bool asideFound = false;
    for (auto& f : std::filesystem::directory_iterator(saveFile->Path().parent_path()))
        if (f.path().filename().string().find("saveData.txt.broken-") == 0) {
            asideFound = true;
            std::ifstream in(f.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not a save");
        }
    EXPECT_TRUE(asideFound);
}

// The six parts are year to second, written without leading zeros. Empty text gives the fallback
// silently, while malformed text also logs.
TEST(SaveDateTimeTest, ParsesSixPartsAndFallsBackOtherwise) {
    eng::DateTime fallback{2000, 1, 1, 0, 0, 0};
    eng::Log::Clear();
    EXPECT_EQ(SaveManager::GetDateTime("2024:3:7:9:5:12", fallback),
              (eng::DateTime{2024, 3, 7, 9, 5, 12}));
    EXPECT_EQ(SaveManager::SaveDateTime(eng::DateTime{2024, 3, 7, 9, 5, 12}), "2024:3:7:9:5:12");
    EXPECT_EQ(SaveManager::GetDateTime("", fallback), fallback);
    EXPECT_FALSE(eng::Log::Contains("Failed to load time!"));
    // Five parts, month 13, 30 February, letters, and seven parts: a right count is not enough,
    // the date must exist too.
    for (const char* bad : {"2024:3:7:9:5", "2024:13:7:9:5:12", "2024:2:30:1:1:1", "a:b:c:d:e:f",
                            "2024:3:7:9:5:12:1"}) {
        // Cleared per case, or the message from the case before would satisfy the check.
        eng::Log::Clear();
        EXPECT_EQ(SaveManager::GetDateTime(bad, fallback), fallback) << bad;
        EXPECT_TRUE(eng::Log::Contains("Failed to load time!")) << bad;
    }
}

// The moment a save was made: its absolute time stamp, the local text of an older save, or
// now; never a moment further ahead of the clock than the limit.
TEST(SavedMomentTest, TheAbsoluteStampFirstTheLocalTextForOlderSavesNeverTooFarAhead) {
    constexpr double kNow = 1'750'000'000.0;
    // 172800 s is 48 hours.
    constexpr double kLimit = 172800.0;
    const std::string localAnHourAgo = SaveManager::SaveDateTime(
        eng::DateTime::FromEpochSeconds(static_cast<long long>(kNow) - 3600));
    struct Case {
        const char* name;
        // Holds any storable type, so a case can supply a stamp of the wrong type, such as text.
        std::optional<eng::SaveValue> utc;
        std::optional<std::string> local;
        // No value means that the store tells nothing about the time, which differs from kNow, the
        // answer for stamps that are present but unusable.
        std::optional<double> expected;
    };
    // The limit itself is still accepted: kNow + 172800 comes back as it is, and one second more
    // gives kNow. The last case shows that the limit holds for the local text as well, although
    // that text is a valid date.
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"the absolute stamp", kNow - 600, localAnHourAgo, kNow - 600},
        {"an older save's local text", std::nullopt, localAnHourAgo, kNow - 3600},
        {"a broken stamp falls back to the text", std::string("soon"), localAnHourAgo, kNow - 3600},
        {"a stamp past 9999 falls back to the text", 1e300, localAnHourAgo, kNow - 3600},
        {"both broken count as now", eng::SaveValue(std::nan("")), std::string("x"), kNow},
        {"ahead within the limit is believed", kNow + kLimit, std::nullopt, kNow + kLimit},
        {"further ahead counts as now", kNow + kLimit + 1, std::nullopt, kNow},
        {"the year 9999", 253370764000.0, std::nullopt, kNow},
        {"an older save from 9999", std::nullopt, std::string("9998:12:31:0:0:0"), kNow},
    };
    for (const Case& c : cases) {
        eng::TaggedStore store;
        // Tags are set just where the case has them, since an absent tag and a broken one lead to
        // different answers.
        if (c.utc) store.Set("timeLeftUtc", *c.utc);
        if (c.local) store.Set("timeLeft", *c.local);
        EXPECT_EQ(SaveManager::SavedMoment(store, kNow, kLimit), c.expected) << c.name;
    }
}

TEST_F(SaveTest, ABadTimeStampMeansNoReturnEvent) {
    Build();
    saveManager->Save();
    eng::TaggedStore store;
    saveFile->Load(store);
    // Both stamps are spoiled, because one good stamp would be enough. The moment then counts as
    // now, so the 1000 s that pass below, well over two minutes, raise nothing.
    store.Set("timeLeft", std::string("yesterday"));
    store.Set("timeLeftUtc", std::string("yesterday"));
    saveFile->Commit(store);
    engine.reset();
    clock->Advance(1000);
    NewEngine();
    returns.clear();
    Build();
    EXPECT_TRUE(returns.empty());
    EXPECT_TRUE(eng::Log::Contains("Failed to load time!"));
}

namespace {

// The save scene with a toast handler, so that what the player is told can be read back.
class SaveProblemTest : public SaveTest {
protected:
    MessageHandler* messages = nullptr;
    std::vector<std::string> loadProblems;
    eng::Connection problemHandle;

    // Subscribed before a scene exists, since load problems are raised while the first scene
    // loads.
    void SetUp() override {
        SaveTest::SetUp();
        problemHandle = SaveManager::OnLoadProblem.Subscribe(
            [this](const std::string& t) { loadProblems.push_back(t); });
    }
    void TearDown() override {
        problemHandle.Reset();
        SaveTest::TearDown();
    }
    // Used in place of Build where toasts matter. It makes no return or load-finished
    // subscriptions, so returns, order and loadsFinished do not follow this scene.
    void BuildWithMessages() {
        BuildScene([this](eng::Engine& e) {
            thing = e.CreateObject("Thing")->AddComponent<SavedThing>();
            other = e.CreateObject("Other")->AddComponent<SavedThing>();
            other->tag = "other";
            eng::GameObject* toast = e.CreateTemplate("Toast");
            toast->AddComponent<Message>()->Display = toast->AddComponent<eng::Text>();
            messages = e.CreateObject("Messages")->AddComponent<MessageHandler>();
            messages->messageTemplate = toast;
            messages->bufferCount = 5;
        });
        Frames(1);
    }
    static bool LogMentions(const std::string& text) {
        for (const eng::LogLine& l : eng::Log::Snapshot())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path Folder() const { return saveFile->Path().parent_path(); }
    // rfind with position 0 tests for a prefix. The folder must exist, as the iterator throws
    // otherwise.
    std::vector<std::filesystem::path> Quarantined() const {
        std::vector<std::filesystem::path> found;
        for (auto& f : std::filesystem::directory_iterator(Folder()))
            if (f.path().filename().string().rfind("saveData.txt.broken-", 0) == 0)
                found.push_back(f.path());
        return found;
    }
    // Binary mode on both sides keeps line ends untranslated, so contents compare byte for byte.
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole file. The parent folder must exist, or the stream fails to open and
    // nothing is written.
    static void Write(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

}  // namespace

TEST_F(SaveProblemTest, AFailedSaveTellsThePlayerAndTheNextSavePointWritesIt) {
    BuildWithMessages();
    // A file where the save folder should be: nothing can be written.
    std::filesystem::create_directories(Folder().parent_path());
    Write(Folder(), "in the way");
    thing->text = "progress";
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(LogMentions("Saving failed: cannot create folder"));
    EXPECT_EQ(messages->ShownMessages(),
              std::vector<std::string>{"Could not save your progress. Trying again soon."});

    // Resumed first, so that the pause below is a new save point.
    engine->SetApplicationPaused(false);
    std::filesystem::remove(Folder());
    thing->text = "more progress";
    engine->SetApplicationPaused(true);
    eng::TaggedStore store;
    // Main proves that the new file itself was read, not a backup.
    ASSERT_EQ(saveFile->Load(store).source, eng::SaveLoadResult::Source::Main);
    EXPECT_EQ(store.Get("thing", ""), "more progress");
    EXPECT_EQ(messages->ShownMessages().size(), 1u) << "a save that works says nothing";
}

TEST_F(SaveProblemTest, AStartFromTheBackupTellsThePlayerAndKeepsTheBrokenMain) {
    Build();
    thing->text = "older";
    saveManager->Save();
    thing->text = "newer";
    // The second save makes the first one the backup: main holds newer, backup holds older.
    saveManager->Save();
    engine.reset();
    // Cut off in the middle of a key, so newer is gone and loading has to fall back on older.
    Write(saveFile->Path(), "{\"format\": \"pellion-save\", \"ver");
    NewEngine();
    BuildWithMessages();

    EXPECT_EQ(thing->text, "older");
    EXPECT_EQ(loadProblems,
              std::vector<std::string>{"Your save was damaged; an older copy was loaded."});
    EXPECT_EQ(messages->ShownMessages(), loadProblems);
    ASSERT_EQ(Quarantined().size(), 1u);
    const std::filesystem::path kept = Quarantined()[0];
    EXPECT_EQ(Bytes(kept), "{\"format\": \"pellion-save\", \"ver");

    // Saving again neither touches the kept copy nor loses the older backup.
    thing->text = "latest";
    saveManager->Save();
    EXPECT_EQ(Bytes(kept), "{\"format\": \"pellion-save\", \"ver");
    eng::TaggedStore backup;
    std::string problem;
    // The backup is parsed directly, because Load would answer from the good main file. It still
    // holds older, so the broken main did not take its place.
    ASSERT_TRUE(eng::SaveFile::Parse(Bytes(saveFile->BackupPath()), backup, problem)) << problem;
    EXPECT_EQ(backup.Get("thing", ""), "older");
}

TEST_F(SaveProblemTest, AMistypedTagCostsThatTagAloneAndTheRestIsWrittenBack) {
    std::filesystem::create_directories(Folder());
    // Just "other" is wrong: declared a string but holding the number 2. The double 9999 without a
    // decimal point is valid and loads as 9999.0.
    const std::string bytes = R"({"format": "pellion-save", "version": 1, "tags": {
        "thing": {"type": "string", "value": "kept"},
        "thingAmount": {"type": "double", "value": 9999},
        "other": {"type": "string", "value": 2},
        "otherScene": {"type": "int", "value": 7}}})";
    Write(saveFile->Path(), bytes);
    BuildWithMessages();

    EXPECT_EQ(thing->loads, 1);
    EXPECT_EQ(thing->defaults, 0);
    EXPECT_EQ(thing->text, "kept");
    EXPECT_EQ(thing->amount, 9999.0);
    EXPECT_EQ(other->text, "missing") << "the owner sees the tag as absent";
    EXPECT_TRUE(LogMentions("tag \"other\" value is not a string"));
    EXPECT_TRUE(loadProblems.empty());
    // The load counts as a success and the player is told nothing, yet the original is kept whole,
    // as the next save writes the file anew without the bad value.
    ASSERT_EQ(Quarantined().size(), 1u);
    EXPECT_EQ(Bytes(Quarantined()[0]), bytes);

    saveManager->Save();
    eng::TaggedStore store;
    ASSERT_EQ(saveFile->Load(store).source, eng::SaveLoadResult::Source::Main);
    EXPECT_EQ(store.Get<std::int32_t>("otherScene", -1), 7);
    EXPECT_EQ(store.Get("thing", ""), "kept");
    EXPECT_EQ(store.Get<double>("thingAmount", 0.0), 9999.0);
}
