#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/services/DeviceIdentifier.h"
#include "tests/TempDir.h"

namespace {
// A file that cannot be opened reads as an empty string, so the comparison fails plainly.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(DeviceIdentifierTest, MadeOnceAndKept) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "Pellion" / "deviceId";
    const eng::DeviceIdentifier first(file);
    EXPECT_TRUE(eng::DeviceIdentifier::IsIdentifier(first.id())) << first.id();
    EXPECT_EQ(ReadAll(file), first.id() + "\n");
    EXPECT_EQ(eng::DeviceIdentifier(file).id(), first.id());

    TempDir other;
    EXPECT_NE(eng::DeviceIdentifier(other.path() / "deviceId").id(), first.id());
}

TEST(DeviceIdentifierTest, AFileWithoutAnIdentifierGetsANewOne) {
    // The last three are near misses: capitals in the second half, 31 digits and 33 digits.
    const char* broken[] = {"", "not an id\n", "0123456789abcdef0123456789ABCDEF",
                            "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0"};
    for (const char* text : broken) {
        TempDir dir;
        const std::filesystem::path file = dir.path() / "deviceId";
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before it is read.
        std::ofstream(file) << text;
        const eng::DeviceIdentifier made(file);
        EXPECT_TRUE(eng::DeviceIdentifier::IsIdentifier(made.id())) << text;
        EXPECT_EQ(eng::DeviceIdentifier(file).id(), made.id()) << text;
    }
}

// Most runs never send the form: a new install writes (and flushes) the file only when the
// identifier is first asked for, and keeps answering the one it wrote.
TEST(DeviceIdentifierTest, TheFileIsWrittenWhenFirstAskedFor) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "Pellion" / "deviceId";
    const eng::DeviceIdentifier device(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    const std::string id = device.id();
    EXPECT_EQ(ReadAll(file), id + "\n");
    // With the file gone, the same answer can only come from the object's memory.
    std::filesystem::remove(file);
    EXPECT_EQ(device.id(), id);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A FIFO at the identifier's name is passed over at once (never opened to wait for a writer)
// and replaced by a file with a new identifier.
TEST(DeviceIdentifierTest, AFifoInItsPlaceIsReplacedAtOnce) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "deviceId";
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    const eng::DeviceIdentifier made(file);
    EXPECT_TRUE(eng::DeviceIdentifier::IsIdentifier(made.id())) << made.id();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(eng::DeviceIdentifier(file).id(), made.id());
}
