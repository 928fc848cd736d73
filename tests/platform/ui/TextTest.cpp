#include "platform/ui/Text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        text = MakeText("Label", canvas->transform(), "");
    }
    void TearDown() override { Text::SetMeasure(nullptr); }

    std::vector<std::string> LineTexts() {
        std::vector<std::string> out;
        for (const TextLine& l : text->Lines()) {
            std::string s;
            for (const TextRun& r : l.runs)
                s += r.text;
            out.push_back(s);
        }
        return out;
    }

    Canvas* canvas = nullptr;
    Text* text = nullptr;
};

struct RunCase {
    const char* source;
    std::vector<std::pair<std::string, bool>> runs;  // text, bold
};

TEST_F(TextTest, RichTextSplitsIntoBoldAndNormalRuns) {
    const RunCase cases[] = {
        {"<b>Starting Planet Level</b> : 3", {{"Starting Planet Level", true}, {" : 3", false}}},
        {"plain", {{"plain", false}}},
        {"a<b>b<b>c</b>d</b>e", {{"a", false}, {"bcd", true}, {"e", false}}},
        {"<b></b>x", {{"x", false}}},
        {"2 < 3 <u>x</u>", {{"2 < 3 <u>x</u>", false}}},  // unknown tags and lone '<' stay
        {"<b>open", {{"open", true}}},
        {"x</b>y", {{"xy", false}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.source);
        text->SetText(c.source);
        const std::vector<TextRun>& runs = text->Runs();
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_EQ(runs[i].bold, c.runs[i].second);
        }
    }
    text->SetText("<b>Total Multiplier</b> : 150%");
    EXPECT_EQ(text->PlainText(), "Total Multiplier : 150%");

    // Without rich text the markup is shown as written; a bold text is bold throughout.
    text->richText = false;
    text->bold = true;
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_EQ(text->Runs()[0].text, "<b>Total Multiplier</b> : 150%");
    EXPECT_TRUE(text->Runs()[0].bold);
}

TEST_F(TextTest, ColourTagsColourTheirRun) {
    text->SetText("a<color=#FF000080>red</color>b<color=nope>c");
    const std::vector<TextRun>& runs = text->Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_NEAR(runs[1].color.x, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[1].color.w, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[2].text, "b<color=nope>c");
}

TEST_F(TextTest, SetTextMarksChangesOnly) {
    text->SetText("12.5K");
    std::uint64_t r = text->revision();
    text->SetText("12.5K");
    EXPECT_EQ(text->revision(), r);
    text->SetText("12.6K");
    EXPECT_GT(text->revision(), r);
}

TEST_F(TextTest, LinesBreakAtWordsWithinTheRectWidth) {
    // Default metrics: a character is 0.55 x the size wide, so 5.5 units at size 10.
    text->fontSize = 10;
    RectTransform* rt = text->rectTransform();
    rt->SetFixed(vec2(0), vec2(0.5f), vec2(100), vec2(40, 100));
    text->SetText("aaa bbb ccc\nd");
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"aaa bbb", "ccc", "d"}));
    EXPECT_NEAR(text->Lines()[0].width, 7 * 5.5f, 1e-4f);
    EXPECT_NEAR(text->PreferredWidth(), 11 * 5.5f, 1e-4f);
    EXPECT_NEAR(text->PreferredHeight(), 3 * 12.0f, 1e-4f);

    // A word longer than the line breaks between characters; runs keep their style.
    text->SetText("<b>abcdefghij</b> k");
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"abcdefg", "hij k"}));
    EXPECT_TRUE(text->Lines()[1].runs[0].bold);
    EXPECT_FALSE(text->Lines()[1].runs.back().bold);

    text->wrapping = false;
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"abcdefghij k"}));
}

TEST_F(TextTest, InstalledMeasureDrivesLayout) {
    text->fontSize = 10;
    text->rectTransform()->SetFixed(vec2(0), vec2(0.5f), vec2(100), vec2(100, 100));
    text->SetText("ab cd");
    EXPECT_EQ(text->Lines().size(), 1u);
    // A front with wide glyphs: 30 units a character.
    Text::SetMeasure([](const std::string& s, float size, bool) {
        return vec2(3.0f * size * static_cast<float>(s.size()), 2.0f * size);
    });
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_NEAR(text->LineHeight(), 20.0f, 1e-4f);
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    // The default measure: 0.55 x size a character, lines 1.2 x size high.
    struct Case {
        bool wrapping;
        vec2 box;
        const char* text;
        float lo, hi;  // the size chosen
    };
    const Case cases[] = {
        // 10 characters, one line of 30 units: the height allows size 25, the width 20.
        {true, {110, 30}, "abcdefghij", 19.0f, 20.0f},
        // Without wrapping the width still counts: a number never runs out of its box.
        {false, {110, 300}, "abcdefghij", 19.0f, 20.0f},
        {false, {220, 300}, "abcd efghij", 35.0f, 36.4f},
        // It already fits: the largest size stays.
        {false, {400, 60}, "abc", 40.0f, 40.0f},
        // Never below the smallest size, even when that overflows.
        {false, {20, 300}, "abcdefghij", 12.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->fontSize = 40;
        text->bestFit = true;
        text->bestFitMinSize = 12;
        text->wrapping = c.wrapping;
        text->rectTransform()->SetFixed(vec2(0), vec2(0.5f), vec2(100), c.box);
        text->SetText(c.text);
        const float size = text->EffectiveFontSize();
        EXPECT_GE(size, c.lo);
        EXPECT_LE(size, c.hi);
        if (size > text->bestFitMinSize) {
            for (const TextLine& l : text->Lines())
                EXPECT_LE(l.width, c.box.x);
        }
    }
    text->bestFit = false;
    EXPECT_EQ(text->EffectiveFontSize(), 40.0f);
}

TEST(ImageFillTest, FillAmountIsClampedToTheUnitRange) {
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.5f, 0.0f},
        {1.7f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    Image img;
    for (auto [in, out] : cases) {
        img.SetFillAmount(in);
        EXPECT_EQ(img.fillAmount(), out) << in;
    }
}

}  // namespace
}  // namespace eng::uitest
