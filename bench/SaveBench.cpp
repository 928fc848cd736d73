// Cost of writing and reading a realistic save (about 25 tags) on the real disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/save/NumberText.h"
#include "platform/save/SaveFile.h"

namespace {

namespace fs = std::filesystem;

// Times one realistic save on its way to the disk and back, with the costs kept apart: commits
// back to back, commits with a wait for the disk between them, loads, and the text step alone. The
// four benchmarks share the store built here, a mix of strings, numbers and booleans, and build it
// outside the timed loop. Those that touch the disk work in a temporary folder of their own.
eng::TaggedStore RealisticStore() {
    eng::TaggedStore s;
    s.Set("timeLeft", "2024:3:7:9:5:12");
    s.Set("Stats", "MaxPlanetLevel,14;PlanetsSpawned,1822;MergesCompleted,1710");
    s.Set("options", "False,True");
    s.Set("resources", eng::FormatDouble(1.23456789e18) + ",4521.5,12");
    std::string planets;
    // Thirty entries joined by colons: node 20 gives "3,20,-1", as 20 % 17 is 3 and 20 % 5 - 1 is
    // -1.
    for (int node = 0; node < 30; ++node) {
        if (!planets.empty()) planets += ':';
        planets += std::to_string(node % 17) + "," + std::to_string(node) + "," +
                   std::to_string(node % 5 - 1);
    }
    s.Set("PlanetInformation", planets);
    s.Set("Resetting", false);
    s.Set("sunData", "7");
    s.Set("totalGenerated", 9.87654321e21);
    s.Set("levelRewards", "1,2,4,8,16,4,2");
    s.Set("solarLevel", int32_t{12});
    s.Set("solarPower", 3456.25);
    s.Set("persistentUpgrades", "1,1.5:2,0.25:4,3:8,1.1:16,2");
    s.Set("startingPlanetLevel", int32_t{3});
    std::string prices;
    for (int i = 0; i < 20; ++i) {
        if (!prices.empty()) prices += ',';
        prices += eng::FormatDouble(150.0 * (1 << (i % 20)) * 1.07);
    }
    s.Set("prices", prices);
    s.Set("spinnerData", "4," + eng::FormatDouble(123456.789));
    s.Set("ExtraBoostData", "-1,0");
    s.Set("rewards", "3,5");
    s.Set("tutorialInfo", "-1:0,1,2,3,4,5,6,7,8");
    s.Set("feedbackDone", true);
    for (int i = 0; i < 6; ++i)
        s.Set("extra" + std::to_string(i), 0.1 * i);
    return s;
}

struct TempFolder {
    TempFolder() {
        // mkdtemp writes the chosen name over the six X's, so it needs a string it may change.
        std::string pattern = (fs::temp_directory_path() / "pellion-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TempFolder() {
        // The error_code form reports a failure without throwing, and an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_SaveCommit(benchmark::State& state) {
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and the folder is removed once the save
    // object is gone.
    eng::SaveFile file(folder.path / "Pellion" / "saveData.txt");
    const eng::TaggedStore store = RealisticStore();
    for (auto _ : state) {
        if (!file.Commit(store)) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_SaveCommit);

// As the game commits: seconds apart, so the folder flush left to the worker is done before
// the next commit (back to back, above, each commit also waits for the last one's flush).
void BM_SaveCommitSpaced(benchmark::State& state) {
    TempFolder folder;
    eng::SaveFile file(folder.path / "Pellion" / "saveData.txt");
    const eng::TaggedStore store = RealisticStore();
    for (auto _ : state) {
        if (!file.Commit(store)) state.SkipWithError("commit failed");
        state.PauseTiming();
        file.WaitForDisk();
        state.ResumeTiming();
    }
}
// A commit spends time blocked on the disk, which CPU time would not show, so wall time is what
// counts here.
BENCHMARK(BM_SaveCommitSpaced)->UseRealTime();

void BM_SaveLoad(benchmark::State& state) {
    TempFolder folder;
    eng::SaveFile file(folder.path / "Pellion" / "saveData.txt");
    if (!file.Commit(RealisticStore())) state.SkipWithError("commit failed");
    eng::TaggedStore loaded;
    for (auto _ : state) {
        eng::SaveLoadResult result = file.Load(loaded);
        // A load answered from any source but the main file would time a different path, so it
        // counts as a failure.
        if (result.source != eng::SaveLoadResult::Source::Main) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_SaveLoad);

void BM_SaveSerialize(benchmark::State& state) {
    const eng::TaggedStore store = RealisticStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::SaveFile::Serialize(store));
}
BENCHMARK(BM_SaveSerialize);

}  // namespace
