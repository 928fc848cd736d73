/*
 * Runs the built program as a child process and judges it from outside, by its exit code, its
 * standard output and the files it leaves in a temporary folder. Commands reach it either from a
 * script file or through standard input. Its output is then split into lines and each is parsed as
 * JSON, so the answer at index i belongs to the command at index i. Each test makes its own
 * TempDir, and no game state is shared between tests.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/core/CoreFixture.h"

namespace {
// A code of -1 means no exit code was obtained: the pipe could not be opened, or the child did not
// exit normally.
struct Result {
    int code;
    std::string out;
};
// The arguments go to the shell as one unquoted string, so spaces separate options. Standard error
// is dropped and never reaches `out`.
Result RunProgram(const std::string& args) {
    std::string cmd = std::string(PELLION_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf{};
    // A line longer than the buffer arrives in pieces of at most 4095 characters, which the
    // appending joins again.
    while (fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    // Reached only after the output is read to its end, so the child is not left blocked on a full
    // pipe while pclose waits for it.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
// Feeds `input` to the program's standard input; the answers come back line by line.
Result RunProgramWithInput(const std::string& args, const std::string& input,
                           const std::filesystem::path& outFile) {
    // popen gives a pipe in one direction only. It is used for the input here, so the output has
    // to go through a file.
    std::string cmd =
        std::string(PELLION_BINARY) + " " + args + " >" + outFile.string() + " 2>/dev/null";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "w");
    if (!p) return r;
    fwrite(input.data(), 1, input.size(), p);
    // Closing the pipe is what gives the program its end of input. pclose also waits for the exit,
    // so the file is complete before it is read.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}
}  // namespace

TEST(ProgramTest, HelpVersionAndBadOptions) {
    Result help = RunProgram("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    Result version = RunProgram("--version");
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(version.out.rfind("pellion ", 0), 0u);
    EXPECT_EQ(RunProgram("--dt fast").code, 2);
    EXPECT_EQ(RunProgram("--bogus").code, 2);
    EXPECT_EQ(RunProgram("--headless --clock NaN").code, 2);
}

TEST(ProgramTest, HeadlessScriptPausesGoesAwayAndRestarts) {
    TempDir dir;
    std::filesystem::path script = dir.path() / "script.txt";
    {
        // The inner block closes the stream, which puts the script on the disk before the program
        // opens it.
        std::ofstream s(script);
        s << "wait 3\nstate\npause\naway 600\nrestart 30\nstep 5\nstate\nnonsense\nquit\n";
    }
    Result r = RunProgram("--headless --seed 1 --data-dir " + dir.path().string() + " --script " +
                          script.string());
    EXPECT_EQ(r.code, 0);
    std::vector<nlohmann::json> answers;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);)
        answers.push_back(nlohmann::json::parse(l));
    // Nine lines give nine answers, the refused one included: index 1 is the first `state`, 6 the
    // one after the restart, 7 `nonsense` and 8 `quit`.
    ASSERT_EQ(answers.size(), 9u);
    EXPECT_EQ(answers[1]["state"], "Game");
    EXPECT_EQ(answers[6]["scene"], 0);
    EXPECT_EQ(answers[7]["ok"], false);
    EXPECT_EQ(answers[8]["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Pellion" / "saveData.txt"));
}

TEST(ProgramTest, BrokenUtf8AndHugeNumbersOnStandardInputAnswerJsonAndTheGameStillSaves) {
    TempDir dir;
    const std::string input =
        "wait 3\n\xFF\xFE\npress \"\xC3\"\nkey \xE2\x82\nwait 1e20\nhold X 1e12\n"
        "swipe 100 2147483647\naway 1e300\nrestart 1e300\nstep 1\nquit\n";
    Result r = RunProgramWithInput("--headless --seed 1 --data-dir " + dir.path().string(), input,
                                   dir.path() / "answers.txt");
    EXPECT_EQ(r.code, 0);
    std::vector<nlohmann::json> answers;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) {
        // Checked before parsing, so a malformed answer fails with its text instead of an
        // exception.
        ASSERT_TRUE(nlohmann::json::accept(l)) << l;
        answers.push_back(nlohmann::json::parse(l));
    }
    ASSERT_EQ(answers.size(), 11u);
    // These are the two broken UTF-8 lines (1 and 2) and the five oversized numbers (4 to 8).
    // Index 0 is the plain `wait 3`.
    for (std::size_t i : {1u, 2u, 4u, 5u, 6u, 7u, 8u})
        EXPECT_EQ(answers[i]["ok"], false) << i;
    EXPECT_EQ(answers[3]["ok"], true);  // an unknown key name is only a key nobody listens to
    EXPECT_EQ(answers[9]["ok"], true);
    EXPECT_EQ(answers[10]["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Pellion" / "saveData.txt"));
}

// The program's end, by `quit` or by the end of its input, leaves on the disk what the game
// had: the next run loads the same Matter and planets, and the service folder is there.
TEST(ProgramTest, WhatARunEndsWithIsWhatTheNextRunLoads) {
    // The empty ending sends no `quit`, so that run stops at the end of its input.
    for (const char* ending : {"quit\n", ""}) {
        TempDir dir;
        const std::string args =
            "--headless --seed 1 --clock 1750000000 --data-dir " + dir.path().string();
        const std::string play = "wait 3\npress HUD/QuickBuy\npress HUD/QuickBuy\nstep 60\nstate\n";
        Result first = RunProgramWithInput(args, play + ending, dir.path() / "first.txt");
        Result second = RunProgramWithInput(args, "state\nquit\n", dir.path() / "second.txt");
        EXPECT_EQ(first.code, 0);
        EXPECT_EQ(second.code, 0);
        std::istringstream firstLines(first.out), secondLines(second.out);
        std::string line, last, loaded;
        // The state answer is recognised by its first key, because with `quit` another answer
        // follows it.
        while (std::getline(firstLines, line))
            if (line.starts_with("{\"ads\"")) last = line;
        // `state` is the first command of the second run, so nothing has been stepped or waited by
        // command before the loaded values are read.
        std::getline(secondLines, loaded);
        ASSERT_TRUE(nlohmann::json::accept(last)) << ending << last;
        ASSERT_TRUE(nlohmann::json::accept(loaded)) << ending << loaded;
        const nlohmann::json had = nlohmann::json::parse(last), got = nlohmann::json::parse(loaded);
        // Shows that Matter was spent; two untouched games would also agree in the comparisons
        // below.
        EXPECT_LT(had["resources"]["matter"].get<double>(), 50.0) << ending;
        EXPECT_EQ(got["resources"], had["resources"]) << ending;
        EXPECT_EQ(got["nodes"], had["nodes"]) << ending;
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Pellion" / "services")) << ending;
    }
}

// The debug panel opens on O held only in a run started with --dev.
TEST(ProgramTest, OnlyADevRunOpensTheDebugPanel) {
    for (const bool dev : {false, true}) {
        TempDir dir;
        const Result r = RunProgramWithInput(
            std::string("--headless --seed 1") + (dev ? " --dev" : "") + " --data-dir " +
                dir.path().string(),
            "wait 3\nkey O\npress DebugCanvas/DebugPanel/SpeedUp\nstate\nquit\n",
            dir.path() / "answers.txt");
        EXPECT_EQ(r.code, 0);
        std::vector<nlohmann::json> answers;
        std::istringstream lines(r.out);
        for (std::string l; std::getline(lines, l);)
            answers.push_back(nlohmann::json::parse(l));
        ASSERT_EQ(answers.size(), 5u) << r.out;
        // Without --dev the press itself must be refused, and the time scale stays at 1. With it
        // the press succeeds and one SpeedUp gives 2.
        EXPECT_EQ(answers[2]["ok"], dev) << answers[2].dump();
        EXPECT_EQ(answers[3]["debug"]["timeScale"], dev ? 2.0 : 1.0);
    }
    EXPECT_NE(RunProgram("--help").out.find("--dev"), std::string::npos);
}
