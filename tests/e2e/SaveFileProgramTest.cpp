// The real program against crafted save folders: what survives, and what it never touches.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/save/SaveFile.h"
#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so comparisons are byte for byte; a file that cannot be opened reads as empty.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `pellion --headless` on `script` with its save under `data`; one JSON answer a line.
std::vector<nlohmann::json> Play(const fs::path& data, const std::string& script) {
    // The script lies beside the data folder, not in it, so the program finds nothing there but
    // its own files.
    const fs::path scriptFile = data.parent_path() / (data.filename().string() + "-script.txt");
    Write(scriptFile, script);
    const std::string cmd = std::string(PELLION_BINARY) + " --headless --seed 1 --data-dir " +
                            data.string() + " --script " + scriptFile.string() + " 2>/dev/null";
    std::vector<nlohmann::json> answers;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return answers;
    std::string out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p))
        out += buf.data();
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::istringstream lines(out);
    // With exceptions off, a line that is not JSON becomes a discarded value and still counts as
    // an answer.
    for (std::string l; std::getline(lines, l);)
        answers.push_back(nlohmann::json::parse(l, nullptr, false));
    fs::remove(scriptFile);
    return answers;
}

// Finds the copies of the save set aside, known by the start of their name; whatever follows
// `broken-` may vary.
std::vector<fs::path> Quarantined(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().rfind("saveData.txt.broken-", 0) == 0)
            found.push_back(f.path());
    return found;
}

// Maps each path to its bytes, so comparing two snapshots shows files added, removed or changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& f : fs::recursive_directory_iterator(folder))
        if (f.is_regular_file()) files[f.path().string()] = Bytes(f.path());
    return files;
}

}  // namespace

// `Resetting` holds text under a bool type and `levelRewards` a number under a string type; the
// other three tags are well formed and must come through.
TEST(SaveFileProgramTest, MistypedTagsCostOnlyThemselves) {
    TempDir root;
    const fs::path data = root.path() / "data";
    const fs::path folder = data / "Pellion";
    fs::create_directories(folder);
    const std::string crafted = R"({"format": "pellion-save", "version": 1, "tags": {
        "resources": {"type": "string", "value": "9999,0,0"},
        "Resetting": {"type": "bool", "value": "yes"},
        "levelRewards": {"type": "string", "value": 2},
        "solarLevel": {"type": "int", "value": 3},
        "solarPower": {"type": "double", "value": 12.5}}})";
    Write(folder / "saveData.txt", crafted);

    std::vector<nlohmann::json> answers = Play(data, "state\nquit\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["resources"]["matter"], 9999.0);

    const std::vector<fs::path> kept = Quarantined(folder);
    // Two bad tags still make one copy, and it holds the file exactly as it was before the start.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0]), crafted);

    // The central system's tags were not this scene's to drop.
    eng::TaggedStore saved;
    std::string problem;
    ASSERT_TRUE(eng::SaveFile::Parse(Bytes(folder / "saveData.txt"), saved, problem)) << problem;
    // The fallback of -1 differs from the crafted values, so a dropped tag cannot pass for a kept
    // one.
    EXPECT_EQ(saved.Get<int32_t>("solarLevel", -1), 3);
    EXPECT_EQ(saved.Get<double>("solarPower", -1.0), 12.5);
    // Only the Matter at the front is compared, not the amounts after it.
    EXPECT_EQ(saved.Get("resources", "").rfind("9999,", 0), 0u) << saved.Get("resources", "");

    // The next start reads a clean file and keeps nothing more aside.
    answers = Play(data, "state\nquit\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["resources"]["matter"], 9999.0);
    EXPECT_EQ(Quarantined(folder).size(), 1u);
}

TEST(SaveFileProgramTest, LinksPlantedAtTemporaryNamesChangeNothingOutside) {
    TempDir root;
    TempDir outside("pellion-outside");
    const fs::path data = root.path() / "data";
    const fs::path folder = data / "Pellion";
    // A first short run creates the folder and a real save, so that the links can be placed next
    // to it.
    ASSERT_EQ(Play(data, "quit\n").size(), 1u);
    ASSERT_TRUE(fs::is_regular_file(folder / "saveData.txt"));

    Write(outside.path() / "main", "not the game's");
    Write(outside.path() / "backup", "not the game's either");
    fs::create_symlink(outside.path() / "main", folder / "saveData.txt.tmp");
    fs::create_symlink(outside.path() / "backup", folder / "saveData.txt.bak.tmp");
    // Taken after the outside files are written and before the game runs; any write through a link
    // would show as a difference.
    const auto before = Snapshot(outside.path());

    // Every one of these writes the save.
    std::vector<nlohmann::json> answers =
        Play(data, "pause\nresume\nrestart 5\nwait 3\nstate\nquit\n");
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[4]["state"], "Game");

    EXPECT_EQ(Snapshot(outside.path()), before);
    // Renaming a planted link onto the final name would leave a link there, with the outside files
    // unchanged, so the snapshot alone would not notice it.
    EXPECT_FALSE(fs::is_symlink(folder / "saveData.txt"));
    EXPECT_FALSE(fs::is_symlink(folder / "saveData.txt.bak"));
    EXPECT_TRUE(fs::is_regular_file(folder / "saveData.txt.bak"));
    eng::TaggedStore saved;
    std::string problem;
    EXPECT_TRUE(eng::SaveFile::Parse(Bytes(folder / "saveData.txt"), saved, problem)) << problem;
    // The save must hold the game's own tags, not merely parse.
    EXPECT_TRUE(saved.Has("timeLeft"));
}
