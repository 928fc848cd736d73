/*
 * Holds eng::ParseJsonText to the behaviour of nlohmann's parser by giving both the same text.
 * Where the text is well formed, Same walks the two resulting trees together and demands equal
 * types and values; where it is broken, both must throw with the same message. The inputs are the
 * JSON files in the content directory and two lists of short texts picked for edge cases. No
 * expected value is written out by hand, so Reference decides what is right.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Content.h"
#include "platform/JsonText.h"

namespace {

using nlohmann::json;

// Comments have to be allowed here because some of the texts contain them. With exceptions on, a
// broken text throws instead of giving back a discarded value, and the error test relies on that.
json Reference(const std::string& text) {
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

// Equal value for value and type for type: json's own == takes 1, 1u and 1.0 for one number and
// 0.0 for -0.0.
::testing::AssertionResult Same(const json& a, const json& b, const std::string& at = "") {
    // Checked first so that the branches below can look at the type of a alone and know that b has
    // it too.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << "at '" << at << "': " << a.type_name() << " " << a.dump() << " against "
               << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "size at '" << at << "'";
        // The sizes are equal, so both iterators reach the end together. This json type keeps its
        // keys sorted, so the order in which the keys stood in the text does not matter.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure() << "key " << ia.key() << " at '" << at << "'";
            // The path grows on the way down, so a mismatch at the null in {"a": {"c": [true,
            // null]}} is reported at '.a.c[1]'. The first mismatch ends the walk.
            if (auto r = Same(*ia, *ib, at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "size at '" << at << "'";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        if (std::bit_cast<std::uint64_t>(a.get<double>()) ==
            std::bit_cast<std::uint64_t>(b.get<double>()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "at '" << at << "': " << a.dump() << " against " << b.dump();
    }
    // Strings, booleans, null and integers end up here. Their types already match, so plain
    // equality is exact.
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at '" << at << "': " << a.dump() << " against " << b.dump();
}

}  // namespace

TEST(JsonTextTest, EveryContentFileReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Content::Directory())) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode hands both parsers the bytes as stored, with no translation of line endings.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(Same(eng::ParseJsonText(text.str()), Reference(text.str()))) << entry.path();
        ++files;
    }
    // Without this the test would pass on an empty or wrong directory, having compared nothing.
    EXPECT_GT(files, 10);
}

TEST(JsonTextTest, WellFormedTextsReadAsNlohmannReadsThem) {
    // An array nested 300 deep around a single 7. Same recurses once per level too.
    const std::string deep = std::string(300, '[') + "7" + std::string(300, ']');
    // Several numbers sit at the edge of a type. 18446744073709551615 is the largest unsigned
    // 64-bit value, so one more has to become a double; -9223372036854775808 is the smallest
    // signed one, so one less does too. "0" is unsigned while "-0" is signed, and 1e-400
    // underflows to zero without an error. For the repeated key "twice" the last value, [3], is
    // kept.
    const char* texts[] = {"0",
                           "-0",
                           "7",
                           "-7",
                           "0.0",
                           "-0.0",
                           "1.5",
                           "-2.25e-3",
                           "1E5",
                           "1e+5",
                           "6.02214076e23",
                           "0.1",
                           "0.30000000000000004",
                           "2.2250738585072014e-308",
                           "5e-324",
                           "1e-400",
                           "1.7976931348623157e308",
                           "18446744073709551615",
                           "18446744073709551616",
                           "9223372036854775807",
                           "-9223372036854775808",
                           "-9223372036854775809",
                           "123456789012345678901234567890",
                           "true",
                           "false",
                           "null",
                           "\"\"",
                           "\"plain text\"",
                           R"("esc \" \\ \/ \b \f \n \r \t end")",
                           R"("\u00fc and \ud83d\ude00")",
                           "\"caf\xc3\xa9\"",
                           "[]",
                           "{}",
                           " [ 1 , 2.5 , \"x\" , [ ] , { } ] ",
                           R"({"b": 1, "a": {"c": [true, null]}})",
                           R"({"twice": 1, "other": 2, "twice": [3]})",
                           "// a comment\n{\"a\": 1} // after",
                           "/* before */ [1, /* inside */ 2 /**/ ]\r\n",
                           "{\"a\"/*x*/:/*y*/1}",
                           "[1, 2 // to the end\n]",
                           "\xef\xbb\xbf{\"bom\": true}",
                           deep.c_str()};
    for (const char* text : texts)
        EXPECT_TRUE(Same(eng::ParseJsonText(text), Reference(text))) << text;
}

// A text nlohmann refuses is refused with nlohmann's own report.
TEST(JsonTextTest, BrokenTextsThrowNlohmannsError) {
    const std::string unclosed = std::string(1000, '[');
    // Most of these break the grammar, but 1e400 is a well-formed number too large for a double.
    // nlohmann reports that as out_of_range and not as parse_error, which is why the handlers
    // below catch the common base json::exception.
    const char* texts[] = {"",
                           "   ",
                           "{",
                           "[1,]",
                           "{\"a\": 1,}",
                           "{\"a\" 1}",
                           "{1: 2}",
                           "01",
                           "1.",
                           "-",
                           "+1",
                           ".5",
                           "1e",
                           "1e+",
                           "tru",
                           "nul",
                           "[1] 2",
                           "/x 1",
                           "/* open",
                           "1 /* open",
                           "\"tab\there\"",
                           "\"line\nbreak\"",
                           "\"open",
                           "\"\\x\"",
                           "\"\\u12\"",
                           "1e400",
                           "-1e400",
                           "[1 2]",
                           "{\"a\": }",
                           "\x01",
                           "\"\xff\"",
                           unclosed.c_str()};
    for (const char* text : texts) {
        std::string expected;
        try {
            Reference(text);
            // If the reference accepts the text there is no message to compare with, so the entry
            // itself is reported as wrong and skipped.
            ADD_FAILURE() << "nlohmann took '" << text << "'";
            continue;
        } catch (const json::exception& e) {
            expected = e.what();
        }
        try {
            const json got = eng::ParseJsonText(text);
            // Returning any value is a failure here, and the dump shows what the text was taken
            // for.
            ADD_FAILURE() << "read '" << text << "' as " << got.dump();
        } catch (const json::exception& e) {
            // nlohmann's syntax errors name the line and column, so equal messages also mean that
            // both parsers stopped at the same place.
            EXPECT_EQ(e.what(), expected) << text;
        }
    }
}
