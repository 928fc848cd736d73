/*
 * Runs SaveFile against real files in a temporary folder made for the test: it commits tagged
 * stores, changes the bytes on disk behind the object's back, then loads or commits again. The
 * checks compare the loaded store, the load result and the bytes left in the folder, so data kept
 * aside counts as much as data loaded. Many tests commit twice before doing damage, because the
 * first commit leaves no backup; after the second, the main file holds the newer store and the
 * backup the older. Two parameterised fixtures build on the basic one, for damage that spoils a
 * whole file and for damage to a single tag. The last tests put links, FIFOs and folders at the
 * names the writer uses.
 */
#include "platform/save/SaveFile.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/save/DurableFile.h"
#include "tests/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Binary mode and stream-buffer iterators copy the bytes unchanged, NULs and whitespace included,
// so results can be compared exactly. A path that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes around SaveFile, so an object that already wrote or loaded the path is not told of the
// change. The folder must exist already, since an ofstream creates none.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the files in the folder whose names begin with the prefix. A directory has no set order,
// so callers rely on the count or on there being one match.
std::vector<fs::path> AsideFiles(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        // rfind with position 0 can match at the start alone, which makes this a starts-with test.
        // Hence "saveData.txt.broken-" does not pick up "saveData.txt.bak.broken-", and copies of
        // the main file and of the backup are counted apart.
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    }
    return found;
}

// Gives a test its own temporary root and the paths inside it. The save folder itself is not
// created here, so the first commit has to make it; tests that write raw bytes before a commit
// create it themselves.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellion-save-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // pattern then holds the real name. The assertion is fatal: without a folder of its own
        // the test body does not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dir = root / "Pellion";
        path = dir / "saveData.txt";
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Builds a store with one tag of every kind, derived from the level so that stores of
    // different levels differ in more than one place. Level 2 gives solarLevel 2, totalGenerated
    // 24691.0 and Resetting true; level 1 gives 1, 12345.5 and false.
    static TaggedStore Store(int32_t level, const std::string& text) {
        TaggedStore s;
        s.Set("resources", text);
        s.Set("solarLevel", level);
        s.Set("totalGenerated", 12345.5 * level);
        s.Set("Resetting", level % 2 == 0);
        return s;
    }

    // The temporary root, the save folder below it and the main file in that folder; SetUp derives
    // them in this order.
    fs::path root, dir, path;
};

// Sends edge values of the four kinds through a commit and a load. The doubles cover signed zero,
// the smallest and largest magnitudes, fractions with no exact binary form, and the three values
// JSON has no number for.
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
    // The space after \x01 matters: a hex escape takes as many hex digits as follow, so the c of
    // "control" would otherwise become part of it.
    store.Set("quotes", "a \"quoted\"\\ line\nand a tab\t and \x01 control");
    store.Set("unicode", "Plan\xc3\xa8te \xe2\x98\x85");
    // Must come back as text. A reader that guessed the kind from the content would turn it into a
    // double.
    store.Set("looksLikeNumber", "1E+15");
    store.Set("", "empty tag");

    SaveFile file(path);
    // Nothing has been committed, so even the folder is absent here; Exists has to answer false
    // for that too.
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
    // The stores contain a NaN, so this can hold only if store equality takes a NaN as equal to a
    // NaN, which == on two doubles does not.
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
    // The NaN is expected as text under the type double, because JSON has no literal for it.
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

// Follows the backup through three commits: none after the first, level 1 after the second, level
// 2 after the third. The backup is therefore one commit behind the main file, not the oldest save.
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
    // Neither temporary name may outlive a successful commit, the main file's or the backup's.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(file.BackupPath().string() + ".tmp"));
}

// Puts raw JSON entries into an otherwise valid save without checking or escaping them, so callers
// can place malformed tags inside a good file. An empty argument gives a valid save with no tags.
std::string WithTags(const std::string& tags) {
    return R"({"format": "pellion-save", "version": 1, "tags": {)" + tags + "}}";
}

// Wraps the text in that many array brackets: depth 2 around 1 gives [[1]], and an empty inner
// text leaves the innermost array empty. The depth must not be negative, as the cast to size_t
// would make it huge.
std::string Nested(int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Each text replaces a good main file that is not a save as a whole; the backup must be loaded
// instead, whole, and the broken main kept aside before any commit can replace it.
struct Corruption {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // characters GoogleTest accepts there.
    const char* name;
    // The whole text of the main file, except for the marker "<truncate>", which the test replaces
    // with half of the file it has just written.
    std::string bytes;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Corruption. Printing the name keeps the deeply nested cases, over 200,000 characters long, out
// of the test output.
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class SaveFileCorruptionTest : public SaveFileTest,
                               public ::testing::WithParamInterface<Corruption> {};

// The two commits leave level 2 in the main file and level 1 in the backup. Loading level 1
// therefore shows that the backup was read and that nothing of the newer store was mixed in.
TEST_P(SaveFileCorruptionTest, BadMainFallsBackToTheWholeBackupAndIsKeptAside) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "older")));
    ASSERT_TRUE(file.Commit(Store(2, "newer")));
    std::string bytes = GetParam().bytes;
    // The cut has to be made from real output, so it cannot be a constant in the table. Half the
    // length loses the closing braces: a file of 300 bytes would keep its first 150.
    if (bytes == "<truncate>") {
        bytes = ReadBytes(path);
        bytes.resize(bytes.size() / 2);
    }
    WriteBytes(path, bytes);

    TaggedStore loaded;
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::Backup);
    EXPECT_EQ(loaded, Store(1, "older"));
    ASSERT_FALSE(result.problems.empty());
    EXPECT_NE(result.problems[0].find(path.string()), std::string::npos) << result.problems[0];
    EXPECT_FALSE(result.movedAside) << "that flag means nothing loaded";
    // One entry, for the main file; the backup loaded whole and needs no copy.
    ASSERT_EQ(result.quarantined.size(), 1u);
    EXPECT_EQ(fs::path(result.quarantined[0]).parent_path(), dir);
    EXPECT_EQ(ReadBytes(result.quarantined[0]), bytes);
    // Load itself has taken the broken file away, so the next commit finds no main file that it
    // could turn into the backup.
    EXPECT_FALSE(fs::exists(path));

    // The next commit keeps the good backup and writes a fresh main.
    ASSERT_TRUE(file.Commit(Store(3, "after")));
    TaggedStore fromBackup;
    std::string problem;
    ASSERT_TRUE(SaveFile::Parse(ReadBytes(file.BackupPath()), fromBackup, problem)) << problem;
    EXPECT_EQ(fromBackup, Store(1, "older"));
    EXPECT_EQ(ReadBytes(result.quarantined[0]), bytes);
}

// Most cases are well-formed JSON with one part of the envelope wrong; version 1.0 is refused
// although it equals 1 as a number. Garbage passes its length of 12 because the text starts with a
// NUL, and a plain C string would end there and repeat the Empty case. The nested cases go 100,000
// levels deep, where a reader that recursed once per level could run out of stack.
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
        // Nesting far beyond the format's three levels, where a tag's value goes and where an
        // unknown key (otherwise ignored) goes.
        Corruption{"DeepInATag",
                   WithTags(R"("a": {"type": "string", "value": )" + Nested(100000, "") + "}")},
        Corruption{"DeepBesideTheTags",
                   R"({"format": "pellion-save", "version": 1, "tags": {}, "extra": )" +
                       Nested(100000, "1") + "}"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return info.param.name; });

// One malformed entry among good tags: that tag alone is dropped, the rest loads from the main
// file, and the file as it was is kept as a quarantined copy.
struct BadTag {
    const char* name;
    // Raw JSON for the value of the tag "bad". It must be valid JSON by itself, or the whole file
    // would be unreadable and the load would fall back to the backup.
    std::string entry;
};

void PrintTo(const BadTag& c, std::ostream* os) {
    *os << c.name;
}

class SaveFileBadTagTest : public SaveFileTest, public ::testing::WithParamInterface<BadTag> {};

// Unlike damage to the whole file, a bad entry must not cause a fall back: that would trade the
// current progress for an older save because of one tag.
TEST_P(SaveFileBadTagTest, CostsThatTagAlone) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "backup")));
    ASSERT_TRUE(file.Commit(Store(2, "backup")));
    // The bad entry stands between two good ones, so a reader that stopped at it would lose
    // solarLevel. The values 9999,0,0 and 4 occur in neither committed store, which shows that
    // they were read from this text.
    const std::string bytes = WithTags(R"("resources": {"type": "string", "value": "9999,0,0"},
                                          "bad": )" +
                                       GetParam().entry + R"(,
                                          "solarLevel": {"type": "int", "value": 4})");
    WriteBytes(path, bytes);

    TaggedStore loaded;
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.source, SaveLoadResult::Source::Main);
    TaggedStore expected;
    expected.Set("resources", "9999,0,0");
    expected.Set("solarLevel", int32_t{4});
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(result.droppedTags, 1u);
    ASSERT_FALSE(result.problems.empty());
    EXPECT_NE(result.problems[0].find("\"bad\""), std::string::npos) << result.problems[0];
    EXPECT_FALSE(result.movedAside);
    // Here the quarantined file is a copy and the main file stays in place, whereas a file that is
    // broken as a whole is moved away.
    ASSERT_EQ(result.quarantined.size(), 1u);
    EXPECT_EQ(ReadBytes(result.quarantined[0]), bytes);
    EXPECT_EQ(ReadBytes(path), bytes) << "the main file stays until the next commit";

    // The damaged file does not become the backup.
    const std::string backupBefore = ReadBytes(file.BackupPath());
    // At this point the backup holds level 1. Rotating the damaged main file into its place would
    // cost the last whole save, and the damaged bytes are already kept aside.
    ASSERT_TRUE(file.Commit(loaded));
    EXPECT_EQ(ReadBytes(file.BackupPath()), backupBefore);
    EXPECT_EQ(ReadBytes(result.quarantined[0]), bytes);
}

// The two range cases lie one step outside int32_t, 2147483648 above and -2147483649 below, so the
// value has to be checked before it is narrowed. A fraction is refused, not rounded, and "inf" is
// refused because the format spells its special doubles differently. The entries that hold arrays
// or objects check that a nested value is skipped to its end, so that the next tag is still found.
INSTANTIATE_TEST_SUITE_P(
    BadTags, SaveFileBadTagTest,
    ::testing::Values(BadTag{"StringHoldsNumber", R"({"type": "string", "value": 2})"},
                      BadTag{"BoolHoldsText", R"({"type": "bool", "value": "yes"})"},
                      BadTag{"UnknownType", R"({"type": "long", "value": 1})"},
                      BadTag{"TypeNotText", R"({"type": ["int"], "value": 1})"},
                      BadTag{"IntHoldsText", R"({"type": "int", "value": "2"})"},
                      BadTag{"IntHoldsFraction", R"({"type": "int", "value": 2.5})"},
                      BadTag{"IntOutOfRange", R"({"type": "int", "value": 2147483648})"},
                      BadTag{"IntBelowRange", R"({"type": "int", "value": -2147483649})"},
                      BadTag{"DoubleHoldsJunkText", R"({"type": "double", "value": "inf"})"},
                      BadTag{"BoolHoldsNumber", R"({"type": "bool", "value": 1})"},
                      BadTag{"StringHoldsNull", R"({"type": "string", "value": null})"},
                      BadTag{"StringHoldsObject", R"({"type": "string", "value": {"a": "b"}})"},
                      BadTag{"IntHoldsArray", R"({"type": "int", "value": [[1]]})"},
                      BadTag{"EntryWithoutValue", R"({"type": "string"})"},
                      BadTag{"EntryWithoutType", R"({"value": "x"})"},
                      BadTag{"EntryNotObject", "5"}, BadTag{"EntryIsArray", R"([{"a": 1}])"}),
    [](const ::testing::TestParamInfo<BadTag>& info) { return info.param.name; });

// Names count down while values count up, from tag99999 with 0 to tag0 with 99999, so the file is
// not in alphabetical order. The number of tags also exposes quadratic work: comparing every new
// tag with all earlier ones would take about five billion comparisons.
TEST_F(SaveFileTest, ManyTagsLoadWholeAndInFileOrder) {
    TaggedStore store;
    for (int32_t i = 0; i < 100000; ++i)
        store.Set("tag" + std::to_string(99999 - i), i);
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(store));
    TaggedStore loaded;
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded, store);
}

// The byte 0xFF cannot occur in UTF-8, and nlohmann's default serialisation throws on such text.
// One bad string must not stop the other tags from being saved, so the byte is replaced. The
// loaded store then differs from the original, which is why single tags are compared here.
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
    // Four tags from Store and the added name make five; none was dropped because of the repair.
    EXPECT_EQ(loaded.Size(), store.Size());
}

// Numbers as a person might type them. The folder is created by hand because no commit comes
// first.
TEST_F(SaveFileTest, AcceptsHandWrittenNumbersOfTheRightKind) {
    fs::create_directories(dir);
    WriteBytes(path, WithTags(R"("whole": {"type": "double", "value": 3},
                                 "neg": {"type": "int", "value": -2147483648},
                                 "inf": {"type": "double", "value": "-Infinity"})"));
    SaveFile file(path);
    TaggedStore loaded;
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded.Get<double>("whole", 0.0), 3.0);
    // The declared type decides, not the look of the number: 3 written without a fraction is still
    // stored as a double.
    EXPECT_TRUE(std::holds_alternative<double>(*loaded.Find("whole")));
    // The lowest int32_t is accepted, one step above the value that the IntBelowRange case
    // refuses.
    EXPECT_EQ(loaded.Get<int32_t>("neg", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(loaded.Get<double>("inf", 0.0), -std::numeric_limits<double>::infinity());
}

// After a single commit there is no backup, so a broken main file leaves nothing to load. The test
// then repeats the damage to check that a file moved aside earlier keeps its name and its bytes.
TEST_F(SaveFileTest, BrokenMainWithoutBackupIsMovedAsideAndNeverOverwritten) {
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "only")));
    const std::string firstBytes = "{\"format\": \"pellion-save\", \"vers";
    WriteBytes(path, firstBytes);
    EXPECT_TRUE(file.Exists()) << "a broken file still counts, so that Load reports it";

    // Filled beforehand to show that a load which finds nothing empties the store and does not
    // leave old values in it.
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
    // All three broken files are still there under names of their own; had one name been used
    // twice, the count would be lower.
    EXPECT_EQ(AsideFiles(dir, "saveData.txt.broken-").size(), 3u);
    EXPECT_EQ(ReadBytes(third.movedAsidePath), "third");

    // A fresh start then saves normally.
    ASSERT_TRUE(file.Commit(Store(4, "fresh")));
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded, Store(4, "fresh"));
}

// With both files broken nothing loads, and both must survive under new names. The result's path
// refers to the main file; the backup is found through its own prefix.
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
    // At least one problem for each file; the exact number is left open.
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
    // A missing main file with a good backup loads silently, while a broken main file is reported.
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(loaded, Store(1, "a"));

    // Exists treats the two files differently: a broken main file counts, so that a load can
    // report it, but a backup counts only if it is usable. Its content has to be read to tell.
    WriteBytes(file.BackupPath(), "junk");
    EXPECT_FALSE(file.Exists()) << "an unusable backup alone is no save";
}

// There is no load between the damage and the commit, so the object still believes that it wrote a
// good main file. Commit has to notice the change on disk by itself, or the broken text would push
// out the good backup.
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
    // A failed commit must leave the main file byte for byte as it was.
    EXPECT_EQ(ReadBytes(path), before);
    fs::remove(path.string() + ".tmp");

    // The folder cannot be created because a file stands in its place.
    SaveFile blocked(root / "file-not-folder" / "saveData.txt");
    // An ordinary file now has the name that the save folder would need.
    WriteBytes(root / "file-not-folder", "x");
    // Still holds the message of the first failure, which would satisfy the check below by itself.
    error.clear();
    EXPECT_FALSE(blocked.Commit(Store(1, "x"), &error));
    EXPECT_FALSE(error.empty());
}

// Links and extra names planted where the writer puts its temporary files: every commit must
// write only inside the save folder, through none of them.
TEST_F(SaveFileTest, PlantedLinksAtTemporaryNamesAreNeverWrittenThrough) {
    // Stands for files that have nothing to do with the save; the links planted below lead here.
    TempDir outside("pellion-outside");
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(Store(1, "first")));
    struct Plant {
        fs::path at;
        fs::path target;
        // A hard link is a second name for the same file, so a test for symbolic links does not
        // reveal it, yet writing to it changes the target.
        bool hard;
    };
    // Entries 0 and 3 use the same temporary name, once as a symbolic link and once as a hard
    // link, so they cannot be planted together. The loop below refers to them by index.
    const std::vector<Plant> plants = {
        {path.string() + ".tmp", outside.path() / "main-target", false},
        {file.BackupPath().string() + ".tmp", outside.path() / "backup-target", false},
        {path.string() + ".broken.tmp", outside.path() / "copy-target", false},
        {fs::path(path.string() + ".tmp"), outside.path() / "hard-target", true},
    };
    for (std::size_t i = 0; i < plants.size(); ++i)
        WriteBytes(plants[i].target, "outside " + std::to_string(i));
    // Plants the links afresh, because a commit may have removed those of the round before.
    // Removing a link leaves its target alone, and creating one at a name still in use would
    // throw.
    auto plantAll = [&](std::size_t skip) {
        for (std::size_t i = 0; i < plants.size(); ++i) {
            if (i == skip) continue;
            std::error_code ec;
            fs::remove(plants[i].at, ec);
            if (plants[i].hard)
                fs::create_hard_link(plants[i].target, plants[i].at);
            else
                fs::create_symlink(plants[i].target, plants[i].at);
        }
    };
    // Any write through a link would change this text; merely opening the target for truncation
    // would empty it.
    auto outsideUnchanged = [&] {
        for (std::size_t i = 0; i < plants.size(); ++i)
            EXPECT_EQ(ReadBytes(plants[i].target), "outside " + std::to_string(i)) << i;
    };

    // The hard link shares its name with the first link, so the two take turns.
    for (std::size_t skip : {std::size_t{3}, std::size_t{0}}) {
        // The first round leaves out entry 3 and plants the symbolic link at the main file's
        // temporary name; the second leaves out entry 0 and plants the hard link there.
        plantAll(skip);
        std::string error;
        ASSERT_TRUE(file.Commit(Store(2, "second"), &error)) << error;
        outsideUnchanged();
        // Renaming a planted link into place would leave the outside files untouched and still
        // turn the save into a link, so this is checked apart.
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_FALSE(fs::is_symlink(file.BackupPath()));
    }
    TaggedStore loaded;
    ASSERT_EQ(file.Load(loaded).source, SaveLoadResult::Source::Main);
    EXPECT_EQ(loaded, Store(2, "second"));

    // A load that keeps a copy aside writes its temporary file the same way.
    plantAll(3);
    // The mistyped tag makes the load drop it and keep a copy of the file, which brings the link
    // at the copy's temporary name into play.
    WriteBytes(path, WithTags(R"("a": {"type": "int", "value": "x"})"));
    SaveLoadResult result = file.Load(loaded);
    EXPECT_EQ(result.quarantined.size(), 1u);
    outsideUnchanged();
}

// Calls ReplaceFileDurably directly, with no SaveFile in between, and for a file that is not a
// save.
TEST_F(SaveFileTest, ReplacingAFileNeverWritesThroughALinkAtItsTemporaryName) {
    TempDir outside("pellion-outside");
    fs::create_directories(dir);
    const fs::path target = outside.path() / "target";
    WriteBytes(target, "outside");
    fs::create_symlink(target, dir / "stamp.json.tmp");
    std::string problem;
    ASSERT_TRUE(ReplaceFileDurably(dir / "stamp.json", "inside", problem)) << problem;
    EXPECT_EQ(ReadBytes(target), "outside");
    EXPECT_EQ(ReadBytes(dir / "stamp.json"), "inside");
    EXPECT_FALSE(fs::is_symlink(dir / "stamp.json"));
}

// Both files have to go: if the backup stayed, the next load would fall back to it and bring the
// deleted save back.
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

// What becomes the backup at a commit, whatever happened to the main file since this object
// last wrote or loaded it: the file it knows, by its bytes; a file rewritten or replaced since,
// only when it loads whole.
TEST_F(SaveFileTest, TheBackupIsTheMainFileAsItStandsWhenItLoadsWhole) {
    struct Case {
        const char* name;
        bool loadFirst;  // a new object that loaded the file, rather than the one that wrote it
        // Runs on the main file's path after the object's last write or load and before its next
        // commit.
        std::function<void(const fs::path&)> meanwhile;
        TaggedStore expectedBackup;
    };
    // The bytes of a valid save that the object under test did not write.
    const std::string good = SaveFile::Serialize(Store(7, "replaced"));
    const std::vector<Case> cases = {
        {"left alone", false, [](const fs::path&) {}, Store(2, "main")},
        {"left alone, loaded", true, [](const fs::path&) {}, Store(2, "main")},
        {"rewritten in place, broken, same size", false,
         [](const fs::path& p) {
             // Overwrites the middle byte without truncating, so the file keeps its size and a
             // comparison of sizes would miss the change. JSON allows no raw 0x01, neither inside
             // a string nor between tokens, so the file is broken wherever the byte lands.
             std::string bytes = ReadBytes(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(bytes.size() / 2));
             f << '\x01';
         },
         Store(1, "first")},
        {"rewritten in place, broken, loaded", true,
         [](const fs::path& p) { WriteBytes(p, "broken"); }, Store(1, "first")},
        {"replaced by another good save", false,
         [&](const fs::path& p) {
             // The rename puts a different file at the name, not new bytes into the old one. It
             // loads whole, so it becomes the backup although this object never saw it.
             WriteBytes(p.string() + ".other", good);
             fs::rename(p.string() + ".other", p);
         },
         Store(7, "replaced")},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Held in an optional so that emplace can exchange it for a new object, which knows
        // nothing of the two commits.
        std::optional<SaveFile> file(std::in_place, path);
        ASSERT_TRUE(file->Commit(Store(1, "first")));
        ASSERT_TRUE(file->Commit(Store(2, "main")));
        if (c.loadFirst) {
            file.emplace(path);
            TaggedStore loaded;
            ASSERT_EQ(file->Load(loaded).source, SaveLoadResult::Source::Main) << c.name;
        }
        c.meanwhile(path);
        // Left alone, the level 2 main file becomes the backup and replaces level 1; broken, it
        // must not, and level 1 stays.
        ASSERT_TRUE(file->Commit(Store(3, "after"))) << c.name;

        TaggedStore fromBackup;
        std::string problem;
        ASSERT_TRUE(SaveFile::Parse(ReadBytes(file->BackupPath()), fromBackup, problem))
            << c.name << ": " << problem;
        EXPECT_EQ(fromBackup, c.expectedBackup) << c.name;
        TaggedStore loaded;
        ASSERT_EQ(SaveFile(path).Load(loaded).source, SaveLoadResult::Source::Main) << c.name;
        EXPECT_EQ(loaded, Store(3, "after")) << c.name;
        EXPECT_FALSE(fs::exists(file->BackupPath().string() + ".tmp")) << c.name;
    }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A FIFO (or any file that is not a regular file) at a save's name is passed over at once: it
// is never opened in a way that waits for a writer.
TEST_F(SaveFileTest, AFifoAtASaveNameIsPassedOverAtOnce) {
    // Opening a FIFO for reading normally blocks until something opens it for writing. With no
    // writer here, a wrong kind of open would show as a test that hangs, not as a failed check.
    struct Case {
        const char* name;
        bool fifoAtMain, goodBackup, fifoAtBackup;
        SaveLoadResult::Source source;
    };
    const Case cases[] = {
        {"main, a good backup", true, true, false, SaveLoadResult::Source::Backup},
        {"main, no backup", true, false, false, SaveLoadResult::Source::None},
        {"backup, no main", false, false, true, SaveLoadResult::Source::None},
        {"both", true, false, true, SaveLoadResult::Source::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        {
            SaveFile writer(path);
            if (c.goodBackup) {
                // Two commits are needed to get a backup: it holds level 1, and the level 2 main
                // file makes way for the FIFO below.
                ASSERT_TRUE(writer.Commit(Store(1, "backup")));
                ASSERT_TRUE(writer.Commit(Store(2, "main")));
            }
        }
        if (c.fifoAtMain) {
            fs::remove(path, ec);
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        if (c.fifoAtBackup) {
            // mkfifo fails if the name is taken, so no case asks for both a good backup and a FIFO
            // in its place.
            ASSERT_EQ(::mkfifo((path.string() + ".bak").c_str(), 0644), 0);
        }
        SaveFile file(path);
        // A FIFO at the main name does not count as a save, unlike a broken regular file there, so
        // the answer depends on the backup alone.
        EXPECT_EQ(file.Exists(), c.goodBackup);
        TaggedStore loaded;
        const SaveLoadResult result = file.Load(loaded);
        EXPECT_EQ(result.source, c.source);
        if (c.goodBackup) {
            EXPECT_EQ(loaded, Store(1, "backup"));
        }
        // The next commit puts a save in the FIFO's place.
        ASSERT_TRUE(file.Commit(Store(3, "new")));
        TaggedStore reread;
        EXPECT_EQ(SaveFile(path).Load(reread).source, SaveLoadResult::Source::Main);
        EXPECT_EQ(reread, Store(3, "new"));
    }
}

// A file that must be kept before a commit replaces it (a copy of a file whose tags were
// dropped) and could not be (a full disk; here a folder in the way of the copy) is never
// replaced: every commit tries to keep it again first and fails while it cannot.
TEST_F(SaveFileTest, WhatCouldNotBeKeptIsNeverReplaced) {
    struct Case {
        const char* name;
        bool inBackup;  // the damaged file is the backup (the main missing), else the main
    };
    for (const Case c : {Case{"the main file", false}, Case{"the backup, main missing", true}}) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        const fs::path damaged = c.inBackup ? fs::path(path.string() + ".bak") : path;
        const std::string bytes = WithTags(R"("resources": {"type": "string", "value": "7,0,0"},
                                              "bad": {"type": "int", "value": "x"})");
        WriteBytes(damaged, bytes);
        const fs::path blocker = damaged.string() + ".broken.tmp";
        // The inner folder keeps the blocker from being empty, so a plain remove of the temporary
        // name cannot clear it and the copy has to fail.
        fs::create_directories(blocker / "in-the-way");

        SaveFile file(path);
        TaggedStore loaded;
        SaveLoadResult result = file.Load(loaded);
        EXPECT_EQ(result.droppedTags, 1u);
        // The tag was dropped, but the copy could not be written, so no path may be reported for
        // it.
        EXPECT_TRUE(result.quarantined.empty());
        // Two attempts show that a failed commit does not make the object forget the file it still
        // has to keep.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::string error;
            EXPECT_FALSE(file.Commit(Store(5, "new"), &error));
            EXPECT_NE(error.find("before it is kept"), std::string::npos) << error;
            EXPECT_EQ(ReadBytes(damaged), bytes);
            // No partial copy may appear under a final name. The blocker ends in ".broken.tmp", so
            // the prefix does not match it.
            EXPECT_TRUE(AsideFiles(dir, damaged.filename().string() + ".broken-").empty());
        }
        // Room again: the next commit keeps the copy, then replaces.
        fs::remove_all(blocker);
        ASSERT_TRUE(file.Commit(Store(5, "new")));
        const auto kept = AsideFiles(dir, damaged.filename().string() + ".broken-");
        // The earlier failed attempts must not lead to extra copies once writing works again.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), bytes);
        TaggedStore reread;
        EXPECT_EQ(SaveFile(path).Load(reread).source, SaveLoadResult::Source::Main);
        EXPECT_EQ(reread, Store(5, "new"));
    }
}

}  // namespace
}  // namespace eng
