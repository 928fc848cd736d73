// The program refuses to start on content that would make the game misbehave.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ContentProgram.h"

// Runs the headless program as a child process on copies of the shipped content, with one file
// damaged per run, and expects exit code 2 and a message naming that file. Each run follows the
// same order: copy the content, edit a JSON file in the copy, start the program, then compare its
// exit code and its combined stdout and stderr. No state passes between runs, because each has its
// own temporary directory.
TEST(ContentCheckProgramTest, ASunOfferingMoreRingsThanCanBeUnlockedIsRefusedAtTheStart) {
    {
        // An interval that would save every frame, or never in a session.
        for (double seconds : {0.0, -30.0, 3600.0}) {
            // A fresh directory per value is required: CopyContent does not overwrite, so a second
            // copy into the same folder would throw.
            TempDir dir;
            std::filesystem::path content = CopyContent(dir);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the program reads it.
            std::ofstream(content / "saving.json")
                << nlohmann::json{{"autosaveSeconds", seconds}}.dump();
            const ProgramRun run = StartOnContent(dir, content);
            EXPECT_EQ(run.exitCode, 2) << seconds << ": " << run.output;
            EXPECT_EQ(run.output,
                      "pellion: content/saving.json: autosaveSeconds: not between 1 and 600 "
                      "seconds\n")
                << seconds;
        }
    }

    TempDir dir;
    std::filesystem::path content = CopyContent(dir);
    nlohmann::json sun = ReadJson(content / "sun.json");
    // Every level but the last offers a ring: more than the rings there are to unlock.
    for (std::size_t i = 0; i + 1 < sun["levels"].size(); ++i)
        sun["levels"][i]["rewards"] = {"UnlockOrbit"};
    std::ofstream(content / "sun.json") << sun.dump();

    const ProgramRun run = StartOnContent(dir, content);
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
        {"saving.json", "autosaveSeconds", "autosave",
         "pellion: content/saving.json: autosaveSeconds: missing\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::path content = CopyContent(dir);
        nlohmann::json data = ReadJson(content / c.file);
        // Without this check a key absent from the shipped file would make the erase do nothing,
        // and the case would no longer test a removal.
        ASSERT_TRUE(data.contains(c.key)) << c.key;
        // The value is copied before the erase, so masText holds what massText held and only the
        // name is wrong.
        if (*c.spelt) data[c.spelt] = data[c.key];
        data.erase(c.key);
        std::ofstream(content / c.file) << data.dump();

        const ProgramRun run = StartOnContent(dir, content);
        EXPECT_EQ(run.exitCode, 2) << c.key << ": " << run.output;
        EXPECT_EQ(run.output, c.line) << c.key;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Pellion" / "saveData.txt"));
    }

    TempDir dir;
    std::filesystem::path content = CopyContent(dir);
    nlohmann::json sun = ReadJson(content / "sun.json");
    // The new name lands after the shipped rewards; the expected index 3 therefore relies on level
    // 0 shipping exactly three, at 0 to 2.
    sun["levels"][0]["rewards"].push_back("FreeLunch");
    std::ofstream(content / "sun.json") << sun.dump();
    const ProgramRun run = StartOnContent(dir, content);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.output,
              "pellion: content/sun.json: levels[0].rewards[3]: unknown name \"FreeLunch\"\n");
}
