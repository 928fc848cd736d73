// The real program is killed (SIGKILL) at random instants of a script of actions; after every
// kill the next start must load whole the save written last before the kill, or a newer one,
// and a reward must be paid fully or not at all. Each scenario is a row of the table below:
// lines that bring the game to the moment, then the lines during which the kill lands. A
// reward (offline earnings, a daily reward, an advert's) is a row too: its claim in `during`, a
// check that its amount came whole or not at all, and the line whose answer shows it granted.
//
// A quit row runs `during` whole and then quits (a quit is the same every time, so it runs once):
// what the player was shown as paid or pending must be there after the next start.
//
// Kills per scenario: PELLION_KILL_RUNS (default 6); the long run in the README sets it higher.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "bench/reliability/GameInvariants.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/save/SaveFile.h"
#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double kClockStart = 1'750'000'000.0;

// The program, driven a line at a time through pipes.
class Child {
public:
    Child(const fs::path& dataDir, double clock, int scene = 0) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 2);
            ::close(in[1]);
            ::close(out[0]);
            const std::string dir = dataDir.string(),
                              clockText = std::to_string(static_cast<long long>(clock)),
                              sceneText = std::to_string(scene);
            // Told a scene only when it is not the play scene: otherwise the save decides.
            ::execl(PELLION_BINARY, PELLION_BINARY, "--headless", "--data-dir", dir.c_str(),
                    "--clock", clockText.c_str(), "--seed", "5",
                    scene ? "--scene" : static_cast<char*>(nullptr), sceneText.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = ::fdopen(out[0], "r");
    }
    ~Child() {
        if (pid_ > 0) Kill();
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_) std::fclose(fromChild_);
    }
    bool Send(const std::string& line) {
        const std::string l = line + "\n";
        return ::write(toChild_, l.data(), l.size()) == static_cast<ssize_t>(l.size());
    }
    // The next answer; null when the program has gone.
    json Answer() {
        std::string line;
        for (int c; (c = std::fgetc(fromChild_)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        return json::accept(line) ? json::parse(line) : json();
    }
    json Run(const std::string& line) { return Send(line) ? Answer() : json(); }
    // After the kill: how many answers had been written before it.
    int AnswersLeft() {
        int n = 0;
        while (!Answer().is_null())
            ++n;
        return n;
    }
    // SIGKILL; true when it was still running (the kill interrupted something).
    bool Kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    std::FILE* fromChild_ = nullptr;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A saved game at the last sun level, heavy enough to collapse, with 3 Antimatter.
void WriteLastLevelSave(const fs::path& dataDir) {
    const auto text = [](const std::string& v) { return json{{"type", "string"}, {"value", v}}; };
    fs::create_directories(dataDir / "Pellion");
    std::ofstream(dataDir / "Pellion" / "saveData.txt") << json{
        {"format", "pellion-save"},
        {"version", 1},
        {"tags",
         {{"sunData", text("7")},
          {"totalGenerated", {{"type", "double"}, {"value", 2'500'000.0}}},
          {"PlanetInformation", text("20,0,0:2,1,-1")},
          {"resources", text("1000,3,0")}}}}.dump();
}

// A saved game from before the tutorial (so past it) with 1000 Matter.
void WritePastTutorialSave(const fs::path& dataDir) {
    fs::create_directories(dataDir / "Pellion");
    std::ofstream(dataDir / "Pellion" / "saveData.txt")
        << json{{"format", "pellion-save"},
                {"version", 1},
                {"tags", {{"resources", {{"type", "string"}, {"value", "1000,0,0"}}}}}}
               .dump();
}

double Antimatter(const json& state) {
    return state["resources"]["antimatter"].get<double>();
}

// The next start, in process: loads the save whole and is sound.
struct NextStart {
    std::vector<std::string> faults;
    json state;
    eng::TaggedStore loaded;
};

struct Scenario {
    const char* name;
    // Run before the game starts (a crafted save), may be empty.
    std::function<void(const fs::path&)> prepare;
    // Bring the game to the moment; every answer is awaited.
    std::vector<std::string> setup;
    // Sent at once; the kill lands somewhere during them.
    std::vector<std::string> during;
    // What the next start must show, given the state before `during`, after a run of it that
    // was not killed, and whether the player had seen the reward (the answer to `during`'s
    // line `seenAt` had come): empty when sound.
    std::function<std::string(const json& before, const json& whole, const NextStart& next,
                              bool seen)>
        check;
    std::size_t seenAt = 0;
    // When the next start comes, after the clock the first start had.
    double nextStartAfter = 86400.0;
    // The scene the program is told to start in, and the next start too (0: none is told,
    // the save decides).
    int scene = 0;
    // Quit after `during` instead of a kill.
    bool quit = false;
};

// Failures name the scenario rather than dumping its bytes.
void PrintTo(const Scenario& c, std::ostream* os) {
    *os << c.name;
}

// Paid fully or not at all, and the whole way: the next start is the game before the collapse
// (the old Antimatter, the sun at its last level with its planets in the rings and the
// Blackhole button shown) or after it (the payout on top, a new run, in the central system).
std::string CollapseAllOrNothing(const json& before, const json& whole, const NextStart& next,
                                 bool) {
    const json& after = next.state;
    const double old = Antimatter(before), now = Antimatter(after);
    // A row that quits before the payout ends before the collapse: the panel said what it pays.
    double paid = Antimatter(whole) - old;
    if (!(paid > 0)) paid = before["blackhole"]["payout"].get<double>();
    if (!(paid > 0)) return "a collapse pays nothing";
    const int scene = after["scene"].get<int>();
    if (std::fabs(now - old) < 1e-9) {
        if (scene != 0) return "the central system without the payout";
        if (after["sun"]["level"] != before["sun"]["level"])
            return "the run was reset without the payout";
        if (after["sun"]["blackholeShown"] != true) return "the Blackhole button is gone";
        int orbiting = 0;
        for (const auto& [id, node] : after["nodes"].items())
            orbiting += node["orbit"].get<int>() >= 0;
        return orbiting > 0 ? "" : "the planets left the rings";
    }
    if (std::fabs(now - old - paid) <= 0.01 * paid) {
        if (scene != 1) return "the payout came but the central system was skipped";
        return next.loaded.Get<std::string>("sunData", "") == "0"
                   ? ""
                   : "the payout came but the run was not reset";
    }
    return "Antimatter " + std::to_string(now) + ": neither " + std::to_string(old) +
           " nor the payout of " + std::to_string(paid) + " on top";
}

// A start after play in the central system goes back there.
std::string InTheCentralSystem(const json&, const json&, const NextStart& next, bool) {
    return next.state["scene"] == 1 ? "" : "the central system was left for the play scene";
}

// A reward of Matter is paid once or not at all, and kept once the player saw it: the next start
// holds the old amount (only when not seen) or the old amount plus the payout, give or take
// what the rings make in the seconds around it.
std::string MatterOnce(const json& before, const json& whole, const NextStart& next, bool seen) {
    const json& after = next.state;
    const auto matter = [](const json& s) { return s["resources"]["matter"].get<double>(); };
    const double old = matter(before), paid = matter(whole) - old, now = matter(after);
    if (!(paid > 100)) return "a claim that was not killed paid " + std::to_string(paid);
    const double slack = 20.0 + 0.01 * paid;
    if (std::fabs(now - old) <= slack)
        return seen ? "the player saw the reward granted but it was lost" : "";
    if (std::fabs(now - old - paid) <= slack) return "";
    return "Matter " + std::to_string(now) + ": neither " + std::to_string(old) +
           " nor the payout of " + std::to_string(paid) + " on top";
}

// The extra boost an advert bought runs after the next start once the player saw it, and never
// for longer than one boost.
std::string BoostOnce(const json&, const json& whole, const NextStart& next, bool seen) {
    const json& after = next.state;
    const auto left = [](const json& s) { return s["bonus"]["extraBoost"].get<double>(); };
    if (!(left(whole) > 0)) return "an advert that was not killed bought no boost";
    if (left(after) > 900.0) return "the boost runs " + std::to_string(left(after)) + " s";
    if (seen && !(left(after) > 0)) return "the player saw the boost granted but it was lost";
    return "";
}

int StartingLevel(const json& s) {
    return s["persistentUpgrades"]["startingPlanetLevel"].get<int>();
}

// The central system's level-up: the next start has the old level with the old starting
// planet, or the new level with the new one; the new one once the player saw it.
std::string LevelUpKept(const json& before, const json& whole, const NextStart& next, bool seen) {
    const json& after = next.state;
    const auto level = [](const json& s) { return s["central"]["level"].get<int>(); };
    if (!(level(whole) > level(before))) return "a level-up that was not killed did not happen";
    if (level(after) == level(whole))
        return StartingLevel(after) == StartingLevel(whole)
                   ? ""
                   : "the new level came back without its starting planet";
    if (level(after) == level(before)) {
        if (seen) return "the player saw the level-up but it was lost";
        return StartingLevel(after) == StartingLevel(before)
                   ? ""
                   : "the old level came back with a new starting planet";
    }
    return "solar level " + std::to_string(level(after)) + ": neither before nor after";
}

int ReturnsQueued(const json& s) {
    int n = s["state"] == "Return" ? 1 : 0;
    for (const json& q : s["stateQueue"])
        n += q == "Return";
    return n;
}

// The open Welcome Back offer comes back once, counting at least what it counted, unpaid.
std::string OfferKept(const json& before, const json&, const NextStart& next, bool) {
    const json& after = next.state;
    const double shown = before["welcomeBack"]["seconds"].get<double>(),
                 now = after["welcomeBack"]["seconds"].get<double>();
    if (!(shown > 0)) return "no offer was open";
    if (!(now >= shown && now <= 7200.0))
        return "the offer of " + std::to_string(shown) + " s came back as " + std::to_string(now);
    if (ReturnsQueued(after) != 1)
        return std::to_string(ReturnsQueued(after)) + " Welcome Back panels on their way";
    const double matter = before["resources"]["matter"].get<double>();
    if (std::fabs(after["resources"]["matter"].get<double>() - matter) > 20.0)
        return "the offer came back and was paid too";
    return "";
}

// A daily reward offered and not claimed is still offered, not claimed, the same day.
std::string DailyKept(const json& before, const json&, const NextStart& next, bool) {
    const json& after = next.state;
    if (before["daily"]["waiting"] != true) return "no daily reward was waiting";
    if (after["daily"]["waiting"] != true) return "the waiting daily reward was withdrawn";
    if (after["daily"]["rewardLevel"] != before["daily"]["rewardLevel"])
        return "the daily reward moved on without a claim";
    return "";
}

// An advert for the Welcome Back offer: paid once, or the offer still open (never both, never
// neither); paid once the player saw it.
std::string AdvertPaidOrOfferKept(const json& before, const json& whole, const NextStart& next,
                                  bool seen) {
    const json& after = next.state;
    const auto matter = [](const json& s) { return s["resources"]["matter"].get<double>(); };
    const double paid = matter(whole) - matter(before), got = matter(after) - matter(before);
    if (!(paid > 100)) return "an advert that was not killed paid " + std::to_string(paid);
    const double slack = 20.0 + 0.01 * paid;
    const bool open = after["welcomeBack"]["open"] == true;
    if (std::fabs(got - paid) <= slack) return open ? "paid and the offer still open" : "";
    if (std::fabs(got) <= slack) {
        if (seen) return "the player saw the advert's reward granted but it was lost";
        return open ? "" : "neither paid nor the offer kept";
    }
    return "Matter " + std::to_string(got) + " more: neither 0 nor the payout of " +
           std::to_string(paid);
}

// A game with a planet in the first ring, restarted `away` later, past the splash card.
std::vector<std::string> BackAfter(const std::string& away) {
    return {"press \"SplashCanvas/Splash\"",
            "press HUD/QuickBuy",
            "press HUD/QuickBuy",
            "drag node:8 orbit:0",
            "wait 2",
            "restart " + away,
            "press \"SplashCanvas/Splash\"",
            "wait 1"};
}

std::vector<std::string> DailyOpen() {
    std::vector<std::string> lines = BackAfter("86400");
    lines.insert(lines.end(), {"press \"HUD/WelcomeBack/Panel/Plain\"", "wait 1",
                               "press HUD/DailyHud/OpenDaily"});
    return lines;
}

// The Welcome Back panel open, a daily reward waiting behind it.
std::vector<std::string> DailyWaiting() {
    std::vector<std::string> lines = BackAfter("86400");
    lines.insert(lines.end(), {"press \"HUD/WelcomeBack/Panel/Plain\"", "wait 1"});
    return lines;
}

// The Welcome Back panel open, an advert ready that will be watched to the end.
std::vector<std::string> WelcomeBackAdvert() {
    std::vector<std::string> lines = BackAfter("3600");
    lines.insert(lines.end(), {"wait 3", "ad show reward"});
    return lines;
}

// A saved game with a million Antimatter, in the central system.
void WriteAntimatterSave(const fs::path& dataDir) {
    fs::create_directories(dataDir / "Pellion");
    std::ofstream(dataDir / "Pellion" / "saveData.txt")
        << json{{"format", "pellion-save"},
                {"version", 1},
                {"tags", {{"resources", {{"type", "string"}, {"value", "1000,1000000,0"}}}}}}
               .dump();
}

// Saves one after another, so that kills land inside commits.
std::vector<std::string> SavesInARow() {
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) {
        lines.push_back("pause");
        lines.push_back("resume");
    }
    return lines;
}

// The collapse with a save (focus lost) every second of it, the payout's among them.
std::vector<std::string> CollapseWithPauses() {
    std::vector<std::string> lines{"press \"Collapse\""};
    for (int i = 0; i < 8; ++i)
        lines.insert(lines.end(), {"wait 1", "pause", "resume"});
    lines.push_back("state");
    return lines;
}

const Scenario kScenarios[] = {
    {"play and save",
     nullptr,
     {"press \"SplashCanvas/Splash\"", "press HUD/QuickBuy", "press HUD/QuickBuy",
      "drag node:0 orbit:0", "wait 2"},
     {"pause", "resume", "press HUD/QuickBuy", "away 300", "wait 1", "restart 60", "wait 1"},
     nullptr},
    {"saves in a row",
     nullptr,
     {"press \"SplashCanvas/Splash\"", "press HUD/QuickBuy", "drag node:0 orbit:0", "wait 2"},
     SavesInARow(),
     nullptr},
    {"collapse",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\""},
     {"press \"Collapse\"", "wait 10", "state"},
     CollapseAllOrNothing,
     1},
    {"collapse, the focus lost every second of it",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\""},
     CollapseWithPauses(),
     CollapseAllOrNothing},
    {"quit during the collapse's wave",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\""},
     {"press \"Collapse\"", "wait 5.5", "quit"},
     CollapseAllOrNothing},
    {"quit between the collapse's payout and the central system",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\""},
     {"press \"Collapse\"", "wait 7.1", "quit"},
     CollapseAllOrNothing},
    {"back from the central system",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\"", "press \"Collapse\"", "wait 10"},
     {"press \"Return\"", "wait 3"},
     nullptr},
    {"play in the central system",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\"", "press \"Collapse\"", "wait 10"},
     {"hold HUD/AddButton 2", "pause", "resume", "wait 1", "state"},
     InTheCentralSystem},
    {"quit in the central system",
     WriteLastLevelSave,
     {"wait 3", "press \"Blackhole\"", "press \"Collapse\"", "wait 10"},
     {"hold HUD/AddButton 1", "quit"},
     InTheCentralSystem},
    {"claim of offline earnings",
     nullptr,
     BackAfter("3600"),
     {"press \"HUD/WelcomeBack/Panel/Plain\"", "wait 1", "state"},
     MatterOnce,
     0},
    {"daily reward claim",
     nullptr,
     DailyOpen(),
     {"press \"HUD/DailyPanel/Panel/ClaimDaily\"", "wait 1", "state"},
     MatterOnce,
     0},
    {"advert reward",
     WritePastTutorialSave,
     {"wait 3", "ad load ok", "wait 2", "press HUD/BoostHud/OpenBoost", "ad show reward"},
     {"press HUD/BoostHud/ExtraBoostPanel/Panel/Advert", "wait 1", "state"},
     BoostOnce,
     2},
    // What the game showed as paid or pending; a pause writes it, the next start comes
    // before any new time away would count.
    {"central level-up",
     WriteAntimatterSave,
     {"wait 3"},
     {"hold HUD/AddButton 2.5", "wait 2", "state"},
     LevelUpKept,
     0,
     86400.0,
     1},
    {"central level-up, quit",
     WriteAntimatterSave,
     {"wait 3"},
     {"hold HUD/AddButton 3"},
     LevelUpKept,
     0,
     86400.0,
     1,
     true},
    {"Welcome Back open",
     nullptr,
     BackAfter("3600"),
     {"pause", "resume", "wait 1", "state"},
     OfferKept,
     0,
     3720.0},
    {"Welcome Back open, quit",
     nullptr,
     BackAfter("3600"),
     {"wait 1"},
     OfferKept,
     0,
     3720.0,
     0,
     true},
    {"daily reward unclaimed",
     nullptr,
     DailyWaiting(),
     {"pause", "resume", "wait 1", "state"},
     DailyKept,
     0,
     86520.0},
    {"daily reward unclaimed, quit",
     nullptr,
     DailyWaiting(),
     {"wait 1"},
     DailyKept,
     0,
     86520.0,
     0,
     true},
    {"code granted",
     WritePastTutorialSave,
     {"wait 3", "press HUD/OptionsHud/OpenOptions"},
     {"type HUD/OptionsPanel/Panel/CodeField STARDUST", "wait 1", "state"},
     MatterOnce,
     0},
    {"code granted, quit",
     WritePastTutorialSave,
     {"wait 3", "press HUD/OptionsHud/OpenOptions"},
     {"type HUD/OptionsPanel/Panel/CodeField STARDUST"},
     MatterOnce,
     0,
     86400.0,
     0,
     true},
    {"advert pending for Welcome Back",
     nullptr,
     WelcomeBackAdvert(),
     {"press \"HUD/WelcomeBack/Panel/Advert\"", "wait 1", "state"},
     AdvertPaidOrOfferKept,
     1,
     3720.0},
    {"advert pending for Welcome Back, quit",
     nullptr,
     WelcomeBackAdvert(),
     {"press \"HUD/WelcomeBack/Panel/Advert\"", "step 2"},
     AdvertPaidOrOfferKept,
     0,
     3720.0,
     0,
     true},
    {"advert pending for the boost, quit",
     WritePastTutorialSave,
     {"wait 3", "ad load ok", "wait 2", "press HUD/BoostHud/OpenBoost", "ad show reward"},
     {"press HUD/BoostHud/ExtraBoostPanel/Panel/Advert", "step 2"},
     BoostOnce,
     0,
     86400.0,
     0,
     true},
};

int KillRuns() {
    const char* env = std::getenv("PELLION_KILL_RUNS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 6;
}

NextStart StartAgain(const fs::path& dataDir, double clock, int scene = 0) {
    NextStart r;
    eng::SaveFile file(dataDir / "Pellion" / "saveData.txt");
    if (file.Exists()) {
        eng::SaveLoadResult loaded = file.Load(r.loaded);
        if (loaded.source != eng::SaveLoadResult::Source::Main)
            r.faults.push_back("the main save did not load whole");
        if (!loaded.quarantined.empty() || loaded.droppedTags > 0 || loaded.movedAside)
            r.faults.push_back("the save had to be mended: " +
                               (loaded.problems.empty() ? std::string() : loaded.problems[0]));
    }
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.clockStart = clock;
    options.seed = 5;
    if (scene) options.scene = scene;
    std::ostringstream out, err;
    app::GameSession session(options, true);
    session.Start();
    app::Protocol protocol(session, out, err);
    session.Frames(30);
    r.state = protocol.State();
    for (const std::string& f : reliability::CheckGame(session.engine(), r.state))
        r.faults.push_back(f);
    session.Stop();
    ProcessStatics::ResetAll();
    return r;
}

// The save on disk, parsed; empty when there is none.
eng::TaggedStore SaveOnDisk(const fs::path& dataDir) {
    eng::TaggedStore s;
    std::string problem;
    eng::SaveFile::Parse(ReadFile(dataDir / "Pellion" / "saveData.txt"), s, problem);
    return s;
}

double SavedAt(const eng::TaggedStore& s) {
    return s.Get<double>("timeLeftUtc", 0.0);
}

class GameKillTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(GameKillTest, EveryKillLeavesTheLastSaveOrANewerOneWhole) {
    const Scenario& sc = GetParam();
    std::mt19937 rng(20261223);

    // A whole run first: how long `during` takes, and what it ends with.
    json before, whole;
    double wholeSeconds = 0;
    {
        TempDir dir("pellion-kill");
        if (sc.prepare) sc.prepare(dir.path());
        Child child(dir.path(), kClockStart, sc.scene);
        for (const std::string& l : sc.setup)
            ASSERT_EQ(child.Run(l).value("ok", false), true) << l;
        before = child.Run("state");
        const auto t0 = std::chrono::steady_clock::now();
        for (const std::string& l : sc.during)
            child.Send(l);
        for (std::size_t i = 0; i < sc.during.size(); ++i)
            ASSERT_FALSE(child.Answer().is_null()) << sc.during[i];
        wholeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (sc.during.back() != "quit") {
            // A quit row's actions may end before what they started has shown.
            if (sc.quit) child.Run("wait 1");
            whole = child.Run("state");
            child.Run("quit");
        } else {
            // A row that quits: what it ends with is what the next start shows, once it is gone.
            child.AnswersLeft();
            child.Kill();
            whole = StartAgain(dir.path(), kClockStart + 86400.0).state;
        }
    }

    int insideCommit = 0, interrupted = 0, seenCount = 0;
    const int runs = sc.quit ? 1 : KillRuns();
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(std::string(sc.name) + ", kill " + std::to_string(run));
        TempDir dir("pellion-kill");
        if (sc.prepare) sc.prepare(dir.path());
        eng::TaggedStore lastSeen;
        int answered = 0;
        {
            Child child(dir.path(), kClockStart, sc.scene);
            for (const std::string& l : sc.setup)
                ASSERT_EQ(child.Run(l).value("ok", false), true) << l;
            // The program waits for its next line: what is on disk now is the last save
            // before the kill.
            lastSeen = SaveOnDisk(dir.path());
            for (const std::string& l : sc.during)
                child.Send(l);
            if (sc.quit) {
                child.Send("quit");
                answered = child.AnswersLeft();
                interrupted += child.Kill();
            } else {
                const long micros = std::uniform_int_distribution<long>(
                    0, static_cast<long>(wholeSeconds * 2e6))(rng);
                timespec delay{micros / 1000000, (micros % 1000000) * 1000};
                ::nanosleep(&delay, nullptr);
                interrupted += child.Kill();
                answered = child.AnswersLeft();
            }
        }
        insideCommit += fs::exists(dir.path() / "Pellion" / "saveData.txt.tmp");
        NextStart next = StartAgain(dir.path(), kClockStart + sc.nextStartAfter, sc.scene);
        for (const std::string& f : next.faults)
            ADD_FAILURE() << f;
        if (!lastSeen.Empty()) {
            // The same save (its time of writing aside), or one written after it.
            eng::TaggedStore loaded = next.loaded, seen = lastSeen;
            for (const char* tag : {"timeLeft", "timeLeftUtc"}) {
                loaded.Remove(tag);
                seen.Remove(tag);
            }
            EXPECT_TRUE(loaded == seen || SavedAt(next.loaded) >= SavedAt(lastSeen))
                << "an older save came back";
        }
        if (sc.check) {
            const bool seen = answered > static_cast<int>(sc.seenAt);
            seenCount += seen;
            const std::string fault = sc.check(before, whole, next, seen);
            EXPECT_EQ(fault, "");
        }
    }
    std::printf("[ kills    ] %s: %d %s, %d while running, %d inside a commit", sc.name, runs,
                sc.quit ? "quits" : "kills", interrupted, insideCommit);
    if (sc.check) std::printf(", %d after the reward was seen", seenCount);
    std::printf("\n");
}

// An hour of play and a kill: the next start is at most one autosave interval behind.
TEST(GameKill, AnHourOfPlayThenAKillLosesAtMostTheAutosaveInterval) {
    const double interval = eng::ContentNode::File("saving").Number("autosaveSeconds");
    TempDir dir("pellion-kill");
    json before;
    {
        Child child(dir.path(), kClockStart);
        for (const char* l : {"press \"SplashCanvas/Splash\"", "press HUD/QuickBuy",
                              "press HUD/QuickBuy", "drag node:8 orbit:0", "wait 2", "wait 3600"})
            ASSERT_EQ(child.Run(l).value("ok", false), true) << l;
        before = child.Run("state");
        ASSERT_TRUE(child.Kill());
    }
    const double rate = before["rate"].get<double>(), matter = before["resources"]["matter"];
    ASSERT_GT(rate * 3600.0, 1000.0);
    // Started again at once: no time away to pay it back.
    NextStart next = StartAgain(dir.path(), kClockStart + before["time"].get<double>());
    for (const std::string& f : next.faults)
        ADD_FAILURE() << f;
    const double saved = SavedAt(next.loaded) - kClockStart;
    EXPECT_GE(saved, before["time"].get<double>() - interval - 1.0);
    EXPECT_GE(next.state["resources"]["matter"].get<double>(), matter - rate * (interval + 1.0));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GameKillTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace
