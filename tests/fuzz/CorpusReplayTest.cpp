// Every input the fuzzers kept goes through the same entry points in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/ProcessStatics.h"
#include "tests/fuzz/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

// Pairs one corpus folder with the entry point that replays its files, giving one test per folder.
struct Target {
    // Also the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* folder;
    std::vector<std::string> (*run)(std::string_view);
};

// Failures name the corpus rather than dumping its bytes.
void PrintTo(const Target& c, std::ostream* os) {
    *os << c.folder;
}

class CorpusReplayTest : public ::testing::TestWithParam<Target> {
protected:
    // Runs once per corpus, not per file, so statics persist from one input to the next within a
    // folder.
    void TearDown() override { ProcessStatics::ResetAll(); }
};

TEST_P(CorpusReplayTest, EveryKeptInputIsHandledSoundly) {
    const fs::path dir = fs::path(PELLION_FUZZ_CORPUS) / GetParam().folder;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified; sorting makes every run replay the inputs in the same
    // sequence.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty()) << "no corpus in " << dir;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const std::vector<std::string> faults = GetParam().run(bytes);
        // The message is built only on failure, so front() is never called on an empty list.
        EXPECT_TRUE(faults.empty()) << f.filename() << ": " << faults.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, CorpusReplayTest,
                         ::testing::Values(Target{"save", fuzz::SaveText},
                                           Target{"owners", fuzz::SavedOwners},
                                           Target{"protocol", fuzz::ProtocolLines}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
