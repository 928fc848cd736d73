// The program refuses to start on sound or icon names its content does not define.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "tests/TempDir.h"

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

Outcome Start(const std::filesystem::path& dir, const std::filesystem::path& content) {
    std::string cmd = std::string(PELLION_BINARY) + " --headless --data-dir " +
                      (dir / "data").string() + " --content-dir " + content.string() +
                      " </dev/null 2>&1";
    Outcome run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p))
        run.output += buf.data();
    int status = pclose(p);
    if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    return run;
}

void Change(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& fn) {
    nlohmann::json j;
    {
        std::ifstream in(file);
        in >> j;
    }
    fn(j);
    std::ofstream(file) << j.dump();
}

TEST(EngineDataProgramTest, AnUndefinedSoundOrIconOrAMisspelledRecipeKeyStopsTheStart) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(nlohmann::json&)> change;
        std::vector<std::string> named;
    };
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
        TempDir dir;
        std::filesystem::path content = dir.path() / "content";
        std::filesystem::copy(eng::Content::Directory(), content,
                              std::filesystem::copy_options::recursive);
        Change(content / c.file, c.change);
        Outcome run = Start(dir.path(), content);
        EXPECT_EQ(run.code, 2) << run.output;
        for (const std::string& text : c.named)
            EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
        // One line, and no game ran: no save was written.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Pellion" / "saveData.txt"));
    }
}

}  // namespace
