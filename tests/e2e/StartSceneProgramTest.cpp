// A start goes back to the scene the player left, one process after another: the save keeps
// the scene (tag startScene); a save without it, or with a value that is no scene, starts in the
// play scene and keeps the rest; an explicit --scene wins for that start.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One run of `pellion --headless` on `script` (plus `state` and `quit`); the answer to `state`.
json Play(const fs::path& data, const std::string& script, const std::string& flags = "") {
    const fs::path scriptFile = data.parent_path() / (data.filename().string() + "-script.txt");
    std::ofstream(scriptFile) << script << "\nstate\nquit\n";
    const std::string cmd = std::string(PELLION_BINARY) + " --headless --seed 1 --clock " +
                            "1750000000 --data-dir " + data.string() + " " + flags + " --script " +
                            scriptFile.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return json();
    std::string out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p))
        out += buf.data();
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    fs::remove(scriptFile);
    // The answer before quit's.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines.size() >= 2 ? json::parse(lines[lines.size() - 2], nullptr, false) : json();
}

void WriteSave(const fs::path& data, const json& tags) {
    fs::create_directories(data / "Pellion");
    std::ofstream(data / "Pellion" / "saveData.txt")
        << json{{"format", "pellion-save"}, {"version", 1}, {"tags", tags}}.dump();
}

json Text(const std::string& v) {
    return {{"type", "string"}, {"value", v}};
}

}  // namespace

TEST(StartSceneProgramTest, TheNextProcessStartsInTheSceneThePlayerLeft) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    WriteSave(data, {{"resources", Text("1000,150,0")}});
    // A save from before the tag: the play scene.
    EXPECT_EQ(Play(data, "wait 1")["scene"], 0);
    // Sent to the central system, the player quits there: the next process starts there, with
    // the Antimatter to spend, and again after a restart.
    EXPECT_EQ(Play(data, "wait 1", "--scene 1")["scene"], 1);
    json s = Play(data, "wait 1");
    EXPECT_EQ(s["scene"], 1);
    EXPECT_EQ(s["resources"]["antimatter"], 150.0);
    EXPECT_EQ(Play(data, "wait 1\nrestart 10\nwait 1")["scene"], 1);
    // Back to the play scene through its control: the next start is there.
    EXPECT_EQ(Play(data, "wait 3\npress HUD/ReturnButton\nwait 3")["scene"], 0);
    EXPECT_EQ(Play(data, "wait 1")["scene"], 0);
    // An explicit --scene holds for that start.
    EXPECT_EQ(Play(data, "wait 1", "--scene 1")["scene"], 1);
    EXPECT_EQ(Play(data, "wait 1", "--scene 0")["scene"], 0);
    EXPECT_EQ(Play(data, "wait 1")["scene"], 0);
}

TEST(StartSceneProgramTest, ABadStartSceneCostsItselfAlone) {
    const json bad[] = {
        {{"type", "int"}, {"value", 7}},      {{"type", "int"}, {"value", -1}},
        {{"type", "double"}, {"value", 0.5}}, Text("1"),
        {{"type", "bool"}, {"value", true}},
    };
    for (const json& value : bad) {
        SCOPED_TRACE(value.dump());
        TempDir dir;
        const fs::path data = dir.path() / "data";
        WriteSave(data, {{"resources", Text("1000,150,0")}, {"startScene", value}});
        const json s = Play(data, "wait 1");
        EXPECT_EQ(s["scene"], 0);
        EXPECT_EQ(s["resources"]["antimatter"], 150.0);
    }
}
