#include "platform/save/SaveFile.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> AsideFiles(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    }
    return found;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellion-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dir = root / "Pellion";
        path = dir / "saveData.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static TaggedStore Store(int32_t level, const std::string& text) {
        TaggedStore s;
        s.Set("resources", text);
        s.Set("solarLevel", level);
        s.Set("totalGenerated", 12345.5 * level);
        s.Set("Resetting", level % 2 == 0);
        return s;
    }

    fs::path root, dir, path;
};

TEST_F(SaveFileTest, EveryKindRoundTripsExactly) {
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              1.0 / 3.0,
                              12345.5,
                              -2.5e-7,
                              1e300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              123456789.123456789,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    TaggedStore store;
    for (std::size_t i = 0; i < std::size(doubles); ++i)
        store.Set("d" + std::to_string(i), doubles[i]);
    store.Set("intMin", std::numeric_limits<int32_t>::min());
    store.Set("intMax", std::numeric_limits<int32_t>::max());
    store.Set("zero", int32_t{0});
    store.Set("yes", true);
    store.Set("no", false);
    store.Set("empty", "");
    store.Set("quotes", "a \"quoted\"\\ line\nand a tab\t and \x01 control");
    store.Set("unicode", "Plan\xc3\xa8te \xe2\x98\x85");
    store.Set("looksLikeNumber", "1E+15");
    store.Set("", "empty tag");

    SaveFile file(path);
    EXPECT_FALSE(file.Exists());
    std::string error;
    ASSERT_TRUE(file.Commit(store, &error)) << error;
    EXPECT_TRUE(file.Exists());

    TaggedStore loaded;
    loaded.Set("stale", 1);  // replaced, not merged
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::Main);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_FALSE(result.movedAside);
    EXPECT_EQ(loaded, store);
}

TEST_F(SaveFileTest, WritesTheDocumentedLayoutInStoreOrder) {
    TaggedStore store;
    store.Set("resources", "50,0,0");
    store.Set("solarLevel", int32_t{2});
    store.Set("totalGenerated", 12345.5);
    store.Set("Resetting", false);
    store.Set("nan", std::numeric_limits<double>::quiet_NaN());

    SaveFile file(path);
    ASSERT_TRUE(file.Commit(store));
    const auto doc = nlohmann::ordered_json::parse(ReadBytes(path));
    const auto expected = nlohmann::ordered_json::parse(R"(
        {"format": "pellion-save", "version": 1,
         "tags": {"resources": {"type": "string", "value": "50,0,0"},
                  "solarLevel": {"type": "int", "value": 2},
                  "totalGenerated": {"type": "double", "value": 12345.5},
                  "Resetting": {"type": "bool", "value": false},
                  "nan": {"type": "double", "value": "NaN"}}})");
    EXPECT_EQ(doc, expected);  // ordered: tag order is part of the comparison
    EXPECT_TRUE(doc["tags"]["totalGenerated"]["value"].is_number_float());
}

TEST_F(SaveFileTest, CommitKeepsThePreviousFileAsBackup) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "first")));
    EXPECT_FALSE(fs::exists(file.BackupPath()));
    ASSERT_TRUE(file.Commit(Store(2, "second")));
    ASSERT_TRUE(file.Commit(Store(3, "third")));

    TaggedStore fromBackup;
    std::string problem;
    ASSERT_TRUE(SaveFile::Parse(ReadBytes(file.BackupPath()), fromBackup, problem)) << problem;
    EXPECT_EQ(fromBackup, Store(2, "second"));
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(file.BackupPath().string() + ".tmp"));
}

// Each text replaces a good main file; the backup must be loaded instead, whole.
struct Corruption {
    const char* name;
    std::string bytes;
};

class SaveFileCorruptionTest : public SaveFileTest,
                               public ::testing::WithParamInterface<Corruption> {};

TEST_P(SaveFileCorruptionTest, BadMainFallsBackToTheWholeBackup) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "older")));
    ASSERT_TRUE(file.Commit(Store(2, "newer")));
    std::string bytes = GetParam().bytes;
    if (bytes == "<truncate>") {
        bytes = ReadBytes(path);
        bytes.resize(bytes.size() / 2);
    }
    WriteBytes(path, bytes);

    TaggedStore loaded;
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::Backup);
    EXPECT_EQ(loaded, Store(1, "older"));
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find(path.string()), std::string::npos) << result.problems[0];
    EXPECT_FALSE(result.movedAside);
    EXPECT_EQ(ReadBytes(path), bytes) << "nothing moved while the backup served";
}

std::string WithTags(const std::string& tags) {
    return R"({"format": "pellion-save", "version": 1, "tags": {)" + tags + "}}";
}

INSTANTIATE_TEST_SUITE_P(
    Corruptions, SaveFileCorruptionTest,
    ::testing::Values(
        Corruption{"Truncated", "<truncate>"}, Corruption{"Empty", ""},
        Corruption{"Garbage", std::string("\0\xff\x13 not json", 12)},
        Corruption{"TrailingJunk", WithTags("") + " extra"}, Corruption{"NotAnObject", "[1, 2, 3]"},
        Corruption{"WrongFormatId", R"({"format": "other-save", "version": 1, "tags": {}})"},
        Corruption{"NoFormatId", R"({"version": 1, "tags": {}})"},
        Corruption{"NewerVersion", R"({"format": "pellion-save", "version": 2, "tags": {}})"},
        Corruption{"VersionAsText", R"({"format": "pellion-save", "version": "1", "tags": {}})"},
        Corruption{"VersionAsFloat", R"({"format": "pellion-save", "version": 1.0, "tags": {}})"},
        Corruption{"TagsNotObject", R"({"format": "pellion-save", "version": 1, "tags": []})"},
        Corruption{"NoTags", R"({"format": "pellion-save", "version": 1})"},
        // One bad entry among good ones spoils the file: no half loads.
        Corruption{"UnknownType", WithTags(R"("a": {"type": "string", "value": "x"},
                                               "b": {"type": "long", "value": 1})")},
        Corruption{"IntHoldsText", WithTags(R"("a": {"type": "int", "value": "2"})")},
        Corruption{"IntHoldsFraction", WithTags(R"("a": {"type": "int", "value": 2.5})")},
        Corruption{"IntOutOfRange", WithTags(R"("a": {"type": "int", "value": 2147483648})")},
        Corruption{"DoubleHoldsJunkText", WithTags(R"("a": {"type": "double", "value": "inf"})")},
        Corruption{"BoolHoldsNumber", WithTags(R"("a": {"type": "bool", "value": 1})")},
        Corruption{"StringHoldsNull", WithTags(R"("a": {"type": "string", "value": null})")},
        Corruption{"EntryWithoutValue", WithTags(R"("a": {"type": "string"})")},
        Corruption{"EntryNotObject", WithTags(R"("a": 5)")}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return info.param.name; });

TEST_F(SaveFileTest, TextThatIsNotUtf8IsRepairedNotFatal) {
    TaggedStore store = Store(1, "ok");
    store.Set("name", "bad \xff byte");
    SaveFile file(path);
    std::string error;
    ASSERT_TRUE(file.Commit(store, &error)) << error;
    TaggedStore loaded;
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded.Get("name", ""), "bad \xef\xbf\xbd byte");  // U+FFFD
    EXPECT_EQ(loaded.Get("resources", ""), "ok");
    EXPECT_EQ(loaded.Size(), store.Size());
}

TEST_F(SaveFileTest, AcceptsHandWrittenNumbersOfTheRightKind) {
    fs::create_directories(dir);
    WriteBytes(path, WithTags(R"("whole": {"type": "double", "value": 3},
                                 "neg": {"type": "int", "value": -2147483648},
                                 "inf": {"type": "double", "value": "-Infinity"})"));
    SaveFile file(path);
    TaggedStore loaded;
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded.Get<double>("whole", 0.0), 3.0);
    EXPECT_TRUE(std::holds_alternative<double>(*loaded.Find("whole")));
    EXPECT_EQ(loaded.Get<int32_t>("neg", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(loaded.Get<double>("inf", 0.0), -std::numeric_limits<double>::infinity());
}

TEST_F(SaveFileTest, BrokenMainWithoutBackupIsMovedAsideAndNeverOverwritten) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "only")));
    const std::string firstBytes = "{\"format\": \"pellion-save\", \"vers";
    WriteBytes(path, firstBytes);
    EXPECT_TRUE(file.Exists()) << "a broken file still counts, so that Load reports it";

    TaggedStore loaded = Store(9, "stale");
    SaveLoadResult first = file.Load(loaded);
    EXPECT_EQ(first.source, SaveLoadResult::Source::None);
    EXPECT_EQ(loaded.Size(), 0u);
    ASSERT_TRUE(first.movedAside);
    EXPECT_FALSE(first.problems.empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(fs::path(first.movedAsidePath).parent_path(), dir);
    EXPECT_EQ(fs::path(first.movedAsidePath).filename().string().rfind("saveData.txt.broken-", 0),
              0u)
        << first.movedAsidePath;
    EXPECT_EQ(ReadBytes(first.movedAsidePath), firstBytes);

    // The same thing again, within the same second as far as the name goes.
    const std::string secondBytes = "second broken file";
    WriteBytes(path, secondBytes);
    SaveLoadResult second = file.Load(loaded);
    EXPECT_EQ(second.source, SaveLoadResult::Source::None);
    ASSERT_TRUE(second.movedAside);
    EXPECT_NE(second.movedAsidePath, first.movedAsidePath);
    EXPECT_EQ(ReadBytes(first.movedAsidePath), firstBytes);
    EXPECT_EQ(ReadBytes(second.movedAsidePath), secondBytes);

    // A name already taken by a third file is skipped too.
    WriteBytes(path, "third");
    SaveLoadResult third = file.Load(loaded);
    ASSERT_TRUE(third.movedAside);
    EXPECT_EQ(AsideFiles(dir, "saveData.txt.broken-").size(), 3u);
    EXPECT_EQ(ReadBytes(third.movedAsidePath), "third");

    // A fresh start then saves normally.
    ASSERT_TRUE(file.Commit(Store(4, "fresh")));
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded, Store(4, "fresh"));
}

TEST_F(SaveFileTest, BothBrokenMovesBothAside) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "a")));
    ASSERT_TRUE(file.Commit(Store(2, "b")));
    WriteBytes(path, "broken main");
    WriteBytes(file.BackupPath(), "broken backup");

    TaggedStore loaded;
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::None);
    EXPECT_TRUE(result.movedAside);
    EXPECT_EQ(ReadBytes(result.movedAsidePath), "broken main");
    EXPECT_GE(result.problems.size(), 2u);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(file.BackupPath()));
    auto backups = AsideFiles(dir, "saveData.txt.bak.broken-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadBytes(backups[0]), "broken backup");
    EXPECT_FALSE(file.Exists());
}

TEST_F(SaveFileTest, MissingMainLoadsTheBackup) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "a")));
    ASSERT_TRUE(file.Commit(Store(2, "b")));
    fs::remove(path);
    EXPECT_TRUE(file.Exists());
    TaggedStore loaded;
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::Backup);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(loaded, Store(1, "a"));

    WriteBytes(file.BackupPath(), "junk");
    EXPECT_FALSE(file.Exists()) << "an unusable backup alone is no save";
}

TEST_F(SaveFileTest, BrokenMainNeverReplacesAGoodBackup) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "good backup")));
    ASSERT_TRUE(file.Commit(Store(2, "main")));
    WriteBytes(path, "corrupted on disk");
    ASSERT_TRUE(file.Commit(Store(3, "after")));

    TaggedStore fromBackup;
    std::string problem;
    ASSERT_TRUE(SaveFile::Parse(ReadBytes(file.BackupPath()), fromBackup, problem)) << problem;
    EXPECT_EQ(fromBackup, Store(1, "good backup"));
    TaggedStore loaded;
    EXPECT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded, Store(3, "after"));
}

TEST_F(SaveFileTest, FailedCommitSaysSoAndKeepsThePreviousFile) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "kept")));
    const std::string before = ReadBytes(path);

    // The temporary file's name is taken by a folder: nothing can be written.
    fs::create_directories(path.string() + ".tmp");
    std::string error;
    EXPECT_FALSE(file.Commit(Store(2, "lost"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), before);
    fs::remove(path.string() + ".tmp");

    // The folder cannot be created because a file stands in its place.
    SaveFile blocked(root / "file-not-folder" / "saveData.txt");
    WriteBytes(root / "file-not-folder", "x");
    error.clear();
    EXPECT_FALSE(blocked.Commit(Store(1, "x"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SaveFileTest, DeleteRemovesMainAndBackup) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "a")));
    ASSERT_TRUE(file.Commit(Store(2, "b")));
    ASSERT_TRUE(fs::exists(file.BackupPath()));
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(file.BackupPath()));
    EXPECT_FALSE(file.Exists());
    TaggedStore loaded;
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::None);
    EXPECT_FALSE(result.movedAside);
    EXPECT_TRUE(result.problems.empty()) << "no file is not a problem";
    EXPECT_TRUE(file.Delete()) << "deleting nothing succeeds";
}

}  // namespace
}  // namespace eng
