// The program refuses to start on content that would make the game misbehave.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "tests/TempDir.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    nlohmann::json j;
    std::ifstream in(file);
    in >> j;
    return j;
}

// A copy of the shipped content folder under `dir`.
std::filesystem::path CopyContent(const TempDir& dir) {
    std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(eng::Content::Directory(), content,
                          std::filesystem::copy_options::recursive);
    return content;
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// The headless program on `content`, with nothing on its input.
ProgramRun Start(const TempDir& dir, const std::filesystem::path& content) {
    std::string cmd = std::string(PELLION_BINARY) + " --headless --data-dir " +
                      (dir.path() / "data").string() + " --content-dir " + content.string() +
                      " </dev/null 2>&1";
    ProgramRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p))
        run.output += buf.data();
    int status = pclose(p);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace

TEST(ContentCheckProgramTest, ASunOfferingMoreRingsThanCanBeUnlockedIsRefusedAtTheStart) {
    TempDir dir;
    std::filesystem::path content = CopyContent(dir);
    nlohmann::json sun = ReadJson(content / "sun.json");
    // Every level but the last offers a ring: more than the rings there are to unlock.
    for (std::size_t i = 0; i + 1 < sun["levels"].size(); ++i)
        sun["levels"][i]["rewards"] = {"UnlockOrbit"};
    std::ofstream(content / "sun.json") << sun.dump();

    const ProgramRun run = Start(dir, content);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("content/sun.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("rewards"), std::string::npos) << run.output;
    // Refused before any game ran: no save was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Pellion" / "saveData.txt"));
}

TEST(ContentCheckProgramTest, AKeyRemovedOrMisspelledOrAnUnknownRewardKindStopsTheStart) {
    struct Case {
        const char* file;
        const char* key;    // removed
        const char* spelt;  // put back under this name ("" for none)
        const char* line;
    };
    const Case cases[] = {
        {"economy.json", "baseResourceGeneration", "",
         "pellion: content/economy.json: baseResourceGeneration: missing\n"},
        {"pools.json", "massText", "masText", "pellion: content/pools.json: massText: missing\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::path content = CopyContent(dir);
        nlohmann::json data = ReadJson(content / c.file);
        ASSERT_TRUE(data.contains(c.key)) << c.key;
        if (*c.spelt) data[c.spelt] = data[c.key];
        data.erase(c.key);
        std::ofstream(content / c.file) << data.dump();

        const ProgramRun run = Start(dir, content);
        EXPECT_EQ(run.exitCode, 2) << c.key << ": " << run.output;
        EXPECT_EQ(run.output, c.line) << c.key;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Pellion" / "saveData.txt"));
    }

    TempDir dir;
    std::filesystem::path content = CopyContent(dir);
    nlohmann::json sun = ReadJson(content / "sun.json");
    sun["levels"][0]["rewards"].push_back("FreeLunch");
    std::ofstream(content / "sun.json") << sun.dump();
    const ProgramRun run = Start(dir, content);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.output,
              "pellion: content/sun.json: levels[0].rewards[3]: unknown name \"FreeLunch\"\n");
}
