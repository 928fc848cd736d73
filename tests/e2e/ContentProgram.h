#pragma once
// The headless program started on a copy of the shipped content, for tests of what it refuses.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "tests/TempDir.h"

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    nlohmann::json j;
    std::ifstream in(file);
    in >> j;
    return j;
}

// A copy of the shipped content folder under `dir`.
inline std::filesystem::path CopyContent(const TempDir& dir) {
    std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(eng::Content::Directory(), content,
                          std::filesystem::copy_options::recursive);
    return content;
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// The headless program on `content`, with nothing on its input; the save goes under dir/data.
inline ProgramRun StartOnContent(const TempDir& dir, const std::filesystem::path& content) {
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
