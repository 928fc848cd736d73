#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/services/LinkOpener.h"
#include "tests/TempDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An opener program that writes how many arguments it got and each one, a line a link.
std::filesystem::path WriteRecorder(const TempDir& dir) {
    const std::filesystem::path script = dir.path() / "opener";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '"
                          << (dir.path() / "opened").string() << "'\n";
    ::chmod(script.c_str(), 0755);
    return script;
}

// The opener runs on its own; wait (a bounded number of times) until it has written `lines`.
std::string WaitForLines(const std::filesystem::path& file, std::size_t lines) {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text = ReadAll(file);
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return text;
}

const char* const kRefused[] = {
    "file:///etc/passwd",       "javascript:alert(1)",         "--help", "ftp://example.test/x",
    "https://example.test/a b", "mailto:someone@example.test", "",
};

}  // namespace

TEST(LinkOpenerTest, RefusesEverythingButHttpAndHttps) {
    eng::RecordingLinkOpener opener;
    for (const char* link : kRefused)
        EXPECT_FALSE(opener.Open(link)) << link;
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(opener.Open("https://example.test/page"));
    EXPECT_TRUE(opener.Open("http://example.test/page"));
    EXPECT_EQ(opener.opened.size(), 2u);
}

// The desktop opener gets the link as one argument, untouched by any shell: a link full of
// shell syntax starts nothing else, and a refused link never reaches the program.
TEST(LinkOpenerTest, DesktopOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
    TempDir dir;
    eng::DesktopLinkOpener opener(WriteRecorder(dir).string());
    const std::filesystem::path planted = dir.path() / "planted";
    for (const char* link : kRefused)
        EXPECT_FALSE(opener.Open(link)) << link;
    const std::string hostile = "https://example.test/?a=$(touch${IFS}" + planted.string() +
                                ")&b=`touch${IFS}" + planted.string() + "`;c='\"";
    ASSERT_TRUE(opener.Open(hostile));
    const std::string opened = WaitForLines(dir.path() / "opened", 1);
    EXPECT_EQ(opened, "1|" + hostile + "\n");
    EXPECT_FALSE(std::filesystem::exists(planted));
}

TEST(LinkOpenerTest, AMissingOpenerProgramIsAFailure) {
    TempDir dir;
    eng::DesktopLinkOpener opener((dir.path() / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://example.test/"));
}
