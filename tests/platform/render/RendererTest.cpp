/*
 * Checks mesh and line renderers together with the registry that lists what is there to draw.
 * Objects are built through the Engine, so switching them on or off, destroying or cloning them
 * changes the lists of RenderRegistry. The colour and bounds tests then read the values that come
 * out of material, property block and transform.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"

namespace eng {
namespace {

class RendererFixture : public ::testing::Test {
protected:
    // Gives every object a cube and two materials, red in slot 0 and blue in slot 1, so that tests
    // can tell the slots apart. The transform is set before the renderer is added.
    MeshRenderer* MakeMeshObject(const char* name, vec3 position, vec3 scale) {
        MeshRenderer* r = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name);
            go->transform().localPosition = position;
            go->transform().localScale = scale;
            go->AddComponent<MeshFilter>()->mesh = Mesh::Get("cube");
            r = go->AddComponent<MeshRenderer>();
            r->materials = {red, blue};
        });
        return r;
    }

    Engine engine;
    std::shared_ptr<Material> red = Material::Create(Material::kStandard, vec4(1, 0, 0, 1));
    std::shared_ptr<Material> blue = Material::Create(Material::kUnlit, vec4(0, 0, 1, 1));
};

TEST_F(RendererFixture, ColourOverridesGoSlotThenRendererThenMaterial) {
    MeshRenderer* r = MakeMeshObject("Ship", vec3(0), vec3(1));
    EXPECT_EQ(r->EffectiveColor(0), red->color);
    EXPECT_EQ(r->EffectiveColor(1), blue->color);
    // A slot without a material falls back to white instead of failing.
    EXPECT_EQ(r->EffectiveColor(5), vec4(1.0f));

    MaterialPropertyBlock all;
    all.SetColor("_Color", vec4(0, 1, 0, 1));
    // Without a slot number the block covers the whole renderer. The block set for slot 1 below
    // then wins over it there, while slot 0 keeps this green.
    r->SetPropertyBlock(all);
    MaterialPropertyBlock second;
    second.SetColor("_BaseColor", vec4(1, 1, 0, 1));
    r->SetPropertyBlock(second, 1);

    EXPECT_EQ(r->EffectiveColor(0), vec4(0, 1, 0, 1));
    EXPECT_EQ(r->EffectiveColor(1), vec4(1, 1, 0, 1));
    // The shared materials are untouched.
    EXPECT_EQ(blue->color, vec4(0, 0, 1, 1));
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read, 1);
    vec4 c;
    // Either colour name counts as the main colour: the first block used "_Color", this one
    // "_BaseColor".
    ASSERT_TRUE(read.GetMainColor(c));
    EXPECT_EQ(c, vec4(1, 1, 0, 1));
}

TEST_F(RendererFixture, ReplacingEverySlotKeepsTheSlotCount) {
    MeshRenderer* r = MakeMeshObject("Planet", vec3(0), vec3(1));
    auto ghost = Material::Create(Material::kPlaceholder);
    r->SetAllMaterials(ghost);
    // The renderer had two slots, and both must now point at the one ghost material.
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->materials[0], ghost);
    EXPECT_EQ(r->materials[1], ghost);
}

TEST_F(RendererFixture, BoundsAreInWorldSpace) {
    MeshRenderer* r = MakeMeshObject("Box", vec3(10, 0, 0), vec3(2, 4, 2));
    // The cube reaches 0.5 from its centre, so a scale of (2, 4, 2) gives extents of (1, 2, 1)
    // around the object's position.
    Bounds b = r->bounds();
    EXPECT_TRUE(Equal(b.center, vec3(10, 0, 0)));
    EXPECT_TRUE(Equal(b.extents, vec3(1, 2, 1)));
}

TEST_F(RendererFixture, RegistryListsWhatIsSwitchedOn) {
    MeshRenderer* r = MakeMeshObject("A", vec3(0), vec3(1));
    Light* light = nullptr;
    ParticleSystem* ps = nullptr;
    engine.Build([&] {
        light = engine.CreateObject("Sun light")->AddComponent<Light>();
        ps = engine.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    });
    // A template is not part of the running scene, so its renderer must stay off the list until
    // the template is cloned.
    GameObject* tmpl = engine.CreateTemplate("Template");
    tmpl->AddComponent<MeshRenderer>();

    RenderRegistry& reg = RenderRegistry::Of(engine);
    // Compares addresses, so it finds this very object and not one that merely looks the same.
    auto has = [](const auto& list, const auto* item) {
        for (auto* x : list)
            if (x == item) return true;
        return false;
    };
    EXPECT_EQ(reg.renderers().size(), 1u);  // not the template
    EXPECT_TRUE(has(reg.renderers(), static_cast<Renderer*>(r)));
    EXPECT_TRUE(has(reg.lights(), light));
    EXPECT_TRUE(has(reg.particleSystems(), ps));

    // Switching off the object or only the component both take effect on the lists at once,
    // without a step.
    r->gameObject()->SetActive(false);
    light->SetEnabled(false);
    EXPECT_TRUE(reg.renderers().empty());
    EXPECT_TRUE(reg.lights().empty());
    r->gameObject()->SetActive(true);
    EXPECT_EQ(reg.renderers().size(), 1u);

    engine.Destroy(ps->gameObject());
    // Destroy is followed by a frame before the list is checked, unlike the immediate effect of
    // switching off.
    engine.Step(1.0f / 60);
    EXPECT_TRUE(reg.particleSystems().empty());
    // The clone of a template registers itself.
    engine.Instantiate(tmpl);
    // The ship's renderer is active again and the clone adds its own; the template itself still
    // does not count.
    EXPECT_EQ(reg.renderers().size(), 2u);
}

TEST_F(RendererFixture, OrbitLineIsAClosedRingInLocalSpace) {
    LineRenderer* line = nullptr;
    engine.Build([&] {
        GameObject* go = engine.CreateObject("Orbit");
        go->transform().localPosition = vec3(0, 1, 0);
        line = go->AddComponent<LineRenderer>();
    });
    line->useWorldSpace = false;
    const float radius = 3.0f;
    std::vector<vec3> points;
    // Runs to 360 inclusive, so there are 361 points and the last closes the ring on the first.
    for (int k = 0; k <= 360; ++k)
        points.emplace_back(std::sin(static_cast<float>(k) * Deg2Rad) * radius, 0.0f,
                            std::cos(static_cast<float>(k) * Deg2Rad) * radius);
    line->SetPositions(points);
    ASSERT_EQ(line->positionCount(), 361);
    EXPECT_LT(glm::length(line->GetPosition(0) - line->GetPosition(360)), 1e-4f);
    // At 90 degrees the local point is (3, 0, 0). The object stands 1 higher, which gives (3, 1,
    // 0) in the world.
    EXPECT_LT(glm::length(line->WorldPosition(90) - vec3(radius, 1, 0)), 1e-4f);
    // Re-setting the same number of points reuses the line's storage.
    const vec3* storage = line->positions().data();
    line->SetPositions(points);
    EXPECT_EQ(line->positions().data(), storage);

    // One colour sets both ends of the line, so every point between them has it too.
    line->SetColor(vec4(0, 1, 0, 1));
    EXPECT_EQ(line->ColorAt(0.3f), vec4(0, 1, 0, 1));
    line->startWidth = 0.2f;
    line->endWidth = 0.0f;
    // Width runs evenly from 0.2 to 0, which is 0.1 half way along.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.1f);
    Bounds b = line->bounds();
    // The bounds add half of the widest width, 0.2 / 2 = 0.1, to the ring's radius of 3.
    EXPECT_NEAR(b.max().x, radius + 0.1f, 1e-3f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
}

TEST_F(RendererFixture, LineIgnoresPositionsOutOfRange) {
    LineRenderer* line = nullptr;
    engine.Build([&] { line = engine.CreateObject("Line")->AddComponent<LineRenderer>(); });
    line->SetPositionCount(2);
    // Writing past the count neither grows the line nor fails, and reading there gives zero.
    line->SetPosition(5, vec3(1));
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(5), vec3(0));
}

}  // namespace
}  // namespace eng
