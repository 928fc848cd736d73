// What a headless run loads: the window's libraries (SDL, OpenGL) and libcurl cost most of the
// start-up, so they are loaded only when a picture or a post asks for them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The loader's list of the objects it maps (LD_DEBUG=files, on standard error) for a headless
// run of `script`.
std::string LoadedObjects(const fs::path& dataDir, const std::string& script) {
    const std::string cmd = "printf '" + script + "' | LD_DEBUG=files " +
                            std::string(PELLION_BINARY) + " --headless --seed 1 --data-dir " +
                            dataDir.string() + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p))
        out += buf.data();
    pclose(p);
    return out;
}

TEST(HeadlessLoadTest, AHeadlessRunLoadsTheWindowAndTheWebOnlyWhenAsked) {
    TempDir temp("pellion-load");
    const fs::path& dir = temp.path();
    const std::string plain = LoadedObjects(dir, "state\\nquit\\n");
    ASSERT_NE(plain.find("libstdc++"), std::string::npos) << "no loader output:\n" << plain;
    for (const char* lib :
         {"libSDL2", "libGL", "libEGL", "libepoxy", "libcurl", "libpellion_window"})
        EXPECT_EQ(plain.find(lib), std::string::npos) << lib << " loaded by a plain headless run";

    const fs::path module = fs::path(PELLION_BINARY).parent_path() / "libpellion_window.so";
    if (!fs::exists(module)) GTEST_SKIP() << "a build without the windowed front";
    const fs::path png = dir / "shot.png";
    const std::string shot = LoadedObjects(dir, "screenshot " + png.string() + "\\nquit\\n");
    EXPECT_NE(shot.find("libpellion_window"), std::string::npos);
    EXPECT_NE(shot.find("libSDL2"), std::string::npos);
    EXPECT_TRUE(fs::exists(png));
}

}  // namespace
