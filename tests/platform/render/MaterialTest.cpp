/*
 * Checks how Material maps property names onto its fields and shader names onto blending and
 * queue, and how Color converts between RGB, HSV and hex text. Each test builds its own materials
 * and colours, so the only state carried between them is the shared Log, which has to be cleared
 * before a message is looked for.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/render/Color.h"

namespace eng {
namespace {

TEST(Material, NamedColoursMapToItsFields) {
    Material m(Material::kEmissive);
    m.SetColor("_BaseColor", vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(m.color, vec4(0.5f, 0, 0, 1));
    // "_Color" and "_BaseColor" reach the same field, so a value written under one name is read
    // back under the other.
    EXPECT_EQ(m.GetColor("_Color"), m.color);
    m.SetColor("_EmissionColor", vec4(1, 1, 0, 1));
    EXPECT_EQ(m.emissionColor, vec4(1, 1, 0, 1));
    m.SetColor("_RimColor", vec4(0, 0, 1, 1));
    EXPECT_EQ(m.GetColor("_RimColor"), vec4(0, 0, 1, 1));
    m.SetVector("_Highlight", vec4(0.5f, 0.5f, 0.2f, 0.05f));
    EXPECT_EQ(m.GetVector("_Highlight"), vec4(0.5f, 0.5f, 0.2f, 0.05f));
    // A name that was never set gives back the caller's fallback.
    EXPECT_EQ(m.GetVector("_Missing", vec4(9)), vec4(9));
    m.SetFloat("_Glow", 2.0f);
    EXPECT_EQ(m.GetFloat("_Glow"), 2.0f);
    EXPECT_TRUE(m.HasProperty("_Glow"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
}

TEST(Material, ShaderDecidesBlendingAndQueue) {
    struct Case {
        const char* shader;
        bool blended;
        int queue;
    };
    const Case cases[] = {
        {Material::kStandard, false, Material::kQueueOpaque},
        {Material::kUnlit, false, Material::kQueueOpaque},
        {Material::kEmissive, false, Material::kQueueOpaque},
        {Material::kAdditive, true, Material::kQueueTransparent},
        {Material::kTransparent, true, Material::kQueueTransparent},
        {Material::kPlaceholder, true, Material::kQueueTransparent},
        {Material::kFog, true, Material::kQueueOverlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        Material m(c.shader);
        EXPECT_EQ(m.blended(), c.blended);
        EXPECT_EQ(m.queue(), c.queue);
        EXPECT_TRUE(Material::IsKnownShader(c.shader));
    }
    Material custom(Material::kStandard);
    // A queue set by hand wins over the one the shader would choose.
    custom.renderQueue = 2500;
    EXPECT_EQ(custom.queue(), 2500);
}

TEST(Material, UnknownShaderIsLoggedAndCopiesAreIndependent) {
    // Emptied first, so that a match can only come from the constructor below.
    Log::Clear();
    Material m("Wobbly");
    EXPECT_TRUE(Log::Contains("Unknown shader: Wobbly"));
    auto a = Material::Create(Material::kStandard, vec4(1, 0, 0, 1));
    auto b = a->Copy();
    b->color = vec4(0, 1, 0, 1);
    EXPECT_EQ(a->color, vec4(1, 0, 0, 1));
}

TEST(Color, HsvRoundTripsAndKnownValues) {
    struct Case {
        vec4 rgb;
        float h, s, v;
    };
    // Orange has max 1 and min 0, so its hue is (0.5 - 0) / 1 / 6 = 1/12. For the sixth case s =
    // (0.4 - 0.2) / 0.4 = 0.5. Grey has no hue of its own and must report 0.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0.0f, 1.0f, 1.0f},
        {{0, 1, 0, 1}, 1.0f / 3.0f, 1.0f, 1.0f},
        {{0, 0, 1, 1}, 2.0f / 3.0f, 1.0f, 1.0f},
        {{0.5f, 0.5f, 0.5f, 1}, 0.0f, 0.0f, 0.5f},
        {{1, 0.5f, 0, 1}, 1.0f / 12.0f, 1.0f, 1.0f},
        {{0.2f, 0.4f, 0.4f, 1}, 0.5f, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        vec4 back = Color::HSVToRGB(h, s, v);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back[k], c.rgb[k], 1e-5f);
        EXPECT_EQ(back.a, 1.0f);
    }
}

TEST(Color, ReadsHexAndRefusesOtherText) {
    // Starts at 7 so that the alpha of 1 after six digits must have been written by FromHex.
    vec4 c(7);
    EXPECT_TRUE(Color::FromHex("#ff8000", c));
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_TRUE(Color::FromHex("#00000080", c));
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    // Refused text must leave the output as it was, including text that fails only at its last
    // digits.
    vec4 keep(7);
    EXPECT_FALSE(Color::FromHex("ff8000", keep));
    EXPECT_FALSE(Color::FromHex("#ff80zz", keep));
    EXPECT_FALSE(Color::FromHex("#fff", keep));
    EXPECT_EQ(keep, vec4(7));
}

}  // namespace
}  // namespace eng
