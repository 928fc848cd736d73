// A bad outside identifier stops the start, named by its key and never shown.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ContentProgram.h"

TEST(ServiceSettingsProgramTest, ABadIdentifierStopsTheStartWithoutShowingIt) {
    struct Case {
        const char* key;
        const char* value;
        const char* line;
    };
    // Each value breaks one rule: the first has the right length of 32 but contains lower-case
    // letters, the other two have a scheme other than http or https.
    const Case cases[] = {
        {"attributionKey", "secretKeyInLowerCase000000000000",
         "pellion: content/services.json: attributionKey: not 32 upper-case letters and digits\n"},
        {"formAddress", "ftp://secret.example.test/form",
         "pellion: content/services.json: formAddress: not an http or https address\n"},
        {"chatLink", "file:///secret",
         "pellion: content/services.json: chatLink: not an http or "
         "https address\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::path content = CopyContent(dir);
        nlohmann::json data = ReadJson(content / "services.json");
        data[c.key] = c.value;
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the program starts.
        std::ofstream(content / "services.json") << data.dump();
        const ProgramRun run = StartOnContent(dir, content);
        EXPECT_EQ(run.exitCode, 2) << c.key << ": " << run.output;
        // The whole output is compared, so one extra line, or the value shown anywhere, fails the
        // case.
        EXPECT_EQ(run.output, c.line) << c.key;
    }
}
