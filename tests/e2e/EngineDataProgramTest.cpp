// The program refuses to start on sound or icon names its content does not define.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ContentProgram.h"

namespace {

// Loads the whole document before the file is reopened, because opening the output stream
// truncates it. The stream is a temporary that closes at the end of its statement, so the edited
// content is on disk before the caller starts the program.
void Change(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& fn) {
    nlohmann::json j = ReadJson(file);
    fn(j);
    std::ofstream(file) << j.dump();
}

TEST(EngineDataProgramTest, AnUndefinedSoundOrIconOrAMisspelledRecipeKeyStopsTheStart) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(nlohmann::json&)> change;
        // Texts the output must contain: the content file, the path to the faulty entry inside it
        // and, for an undefined name, that name in quotes.
        std::vector<std::string> named;
    };
    // Each change makes one fault in otherwise unedited content. The icon is written as
    // "icon-moon" but reported as "moon", without its prefix. Assigning to the key "lenght" adds
    // it to the recipe step.
    const std::vector<Case> cases = {
        {"an icon content uses",
         "shop.json",
         [](nlohmann::json& j) { j["saleIcon"] = "icon-moon"; },
         {"content/shop.json", "saleIcon", "\"moon\""}},
        {"a sound an effect plays",
         "sounds.json",
         [](nlohmann::json& j) { j["effects"][0]["sound"] = "Kazoo"; },
         {"content/sounds.json", "effects[0]", "\"Kazoo\""}},
        {"a misspelled recipe key",
         "sounds.json",
         [](nlohmann::json& j) { j["recipes"]["Click"][0]["lenght"] = 0.1; },
         {"content/sounds.json", "recipes.Click[0].lenght"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and content copy for each case keep one case's fault out of the next.
        TempDir dir;
        std::filesystem::path content = CopyContent(dir);
        Change(content / c.file, c.change);
        ProgramRun run = StartOnContent(dir, content);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        for (const std::string& text : c.named)
            EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
        // One line, and no game ran: no save was written.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Pellion" / "saveData.txt"));
    }
}

}  // namespace
