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

TEST(ContentCheckProgramTest, ASunOfferingMoreRingsThanCanBeUnlockedIsRefusedAtTheStart) {
    TempDir dir;
    std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(eng::Content::Directory(), content,
                          std::filesystem::copy_options::recursive);
    nlohmann::json sun;
    {
        std::ifstream in(content / "sun.json");
        in >> sun;
    }
    // Every level but the last offers a ring: more than the rings there are to unlock.
    for (std::size_t i = 0; i + 1 < sun["levels"].size(); ++i)
        sun["levels"][i]["rewards"] = {"UnlockOrbit"};
    std::ofstream(content / "sun.json") << sun.dump();

    std::string cmd = std::string(PELLION_BINARY) + " --headless --data-dir " +
                      (dir.path() / "data").string() + " --content-dir " + content.string() +
                      " </dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p))
        out += buf.data();
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("content/sun.json"), std::string::npos) << out;
    EXPECT_NE(out.find("rewards"), std::string::npos) << out;
    // Refused before any game ran: no save was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Pellion" / "saveData.txt"));
}
