// Every number display of the play scene, measured with the game's real font: the widest texts
// the number format can write stay inside their boxes and clear of their neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "economy/ResourceManager.h"
#include "platform/GameObject.h"
#include "platform/ScreenArea.h"
#include "platform/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "tests/core/CoreFixture.h"

namespace {

float Width(const std::string& s, bool bold) {
    return eng::Text::Measure(s, 40.0f, bold).x;
}

// The widest amount text the number format writes, found from the format itself: every
// suffix with every shape of its at most four digits and point (1000, ddd, dd.d, d.dd), each
// leading digit followed by the widest digit; the whole numbers below a thousand; and the
// exponent form for every exponent it uses.
std::string WidestAmount(bool bold) {
    int widest = 0;
    for (int d = 1; d <= 9; ++d)
        if (Width(std::to_string(d), bold) > Width(std::to_string(widest), bold)) widest = d;
    const double w = widest;
    std::vector<double> mantissas = {999.9996};  // rounds up to 1000
    for (int lead = 1; lead <= 9; ++lead) {
        mantissas.push_back(lead * 100.0 + w * 11.0);
        mantissas.push_back(lead * 10.0 + w * 1.1);
        mantissas.push_back(lead + w * 0.11);
    }
    std::vector<double> values = {999.5};
    for (double m : mantissas) {
        values.push_back(m);
        for (int i = 1; i < 83; ++i)
            values.push_back(m * std::pow(1000.0, i));
    }
    for (int e = 249; e <= 308; ++e)
        for (int lead = 1; lead <= 9; ++lead)
            values.push_back((lead + w * 0.11) * std::pow(10.0, e));
    values.push_back(std::numeric_limits<double>::max());
    std::string best;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        std::string s = NumberFormat::CurrencyToString(v);
        if (Width(s, bold) > Width(best, bold)) best = s;
    }
    return best;
}

struct Display {
    const char* id;
    std::string before, between, after;  // the text around one or two amounts
    bool twoAmounts;
};

class NumberFitTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        ASSERT_TRUE(eng::gl::GlRenderer::InstallTextMeasure(""));
    }
    void TearDown() override {
        CoreFixture::TearDown();
        // Other suites expect the interface's own text estimate.
        eng::gl::GlRenderer::RemoveTextMeasure();
    }
    void Launch(int w, int h) {
        engine->SetScreenSize(w, h);
        scenes::RegisterAll(*engine);
        engine->LoadSceneNow(0);
        Frames(2);
    }
    eng::RectTransform* Rect(const std::string& id) {
        eng::GameObject* go = engine->FindByPath(id);
        return go ? go->GetComponent<eng::RectTransform>() : nullptr;
    }
    static bool Overlap(eng::vec2 alo, eng::vec2 ahi, eng::vec2 blo, eng::vec2 bhi) {
        return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
    }
};

}  // namespace

TEST_F(NumberFitTest, TheWidestNumbersFitEveryDisplay) {
    const std::string amount = WidestAmount(true);
    // The format's widest shape: four places and a two-letter suffix, or the exponent form.
    ASSERT_GE(amount.size(), 6u) << amount;

    const Display displays[] = {
        {"HUD/ResourceBar/MatterDisplay", "", " (", "/sec)", true},
        {"HUD/ResourceBar/AntimatterDisplay", "", "", "", false},
        {"HUD/ResourceBar/PlasmaDisplay", "", "", "", false},
        {"HUD/SunHud/MassBar/MassText", "", " / ", "", true},
        {"HUD/QuickBuy/PriceTag/Price", "", "", "", false},
        {"HUD/ShopPanel/Header/Matter", "", "", "", false},
        {"HUD/ShopPanel/List/Content/Planet 1/PriceTag/Price", "", "", "", false},
        {"HUD/ShopPanel/List/Content/Planet 1/Rate", "", "", " / orbit", false},
        {"HUD/ShopPanel/List/Content/Planet 1/Mass", "Mass : ", "", "", false},
        {"HUD/SpinnerScreen/Matter", "", "", "", false},
        {"HUD/SpinnerScreen/SpinnerUpgrade/Cost", "", "", "", false},
    };
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(300, 900)}) {
        NewEngine();
        Launch(size.x, size.y);
        for (const Display& d : displays) {
            SCOPED_TRACE(std::string(d.id) + " at " + std::to_string(size.x) + "x" +
                         std::to_string(size.y));
            eng::GameObject* go = engine->FindByPath(d.id);
            ASSERT_NE(go, nullptr);
            eng::Text* text = go->GetComponent<eng::Text>();
            ASSERT_NE(text, nullptr);
            const std::string value =
                d.before + amount + (d.twoAmounts ? d.between + amount : "") + d.after;
            text->SetText(value);
            eng::Canvas::ForceUpdateCanvases(*engine);
            const eng::vec2 box = text->rectTransform()->size();
            const float lineHeight = text->LineHeight();
            const auto& lines = text->Lines();
            EXPECT_LE(static_cast<float>(lines.size()) * lineHeight, box.y + 1e-3f) << value;
            for (const eng::TextLine& l : lines)
                EXPECT_LE(l.width, box.x + 1e-3f)
                    << value << " at size " << text->EffectiveFontSize();
        }
        // The Matter text leaves the divider and the other resources' icons alone.
        eng::vec2 lo, hi;
        eng::ScreenBox(*Rect("HUD/ResourceBar/MatterDisplay"), lo, hi);
        for (const char* neighbour : {"HUD/ResourceBar/Divider", "HUD/ResourceBar/AntimatterIcon",
                                      "HUD/ResourceBar/PlasmaIcon", "HUD/ResourceBar/MatterIcon"}) {
            SCOPED_TRACE(neighbour);
            eng::RectTransform* n = Rect(neighbour);
            ASSERT_NE(n, nullptr);
            eng::vec2 nlo, nhi;
            eng::ScreenBox(*n, nlo, nhi);
            EXPECT_FALSE(Overlap(lo, hi, nlo, nhi));
        }
    }
}
