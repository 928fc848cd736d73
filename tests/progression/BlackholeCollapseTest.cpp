#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Canvas.h"
#include "progression/BlackholeCollapse.h"
#include "tests/solar/SolarFixture.h"

namespace {

// The play scene at its last sun level with two planets in the inner ring (radius 10, the only
// one unlocked) and one on the grid. The rings stand still, so no Matter is earned on the way.
class BlackholeCollapseTest : public SolarFixture {
protected:
    void SetUp() override {
        SolarFixture::SetUp();
        SolarSetup s;
        s.rings = {{3, 10.0f, 0.0f}, {3, 20.0f, 0.0f}};
        s.levels = {{"UnlockOrbit"}, {}};
        Start(s);
        collapse = sun->GetComponent<BlackholeCollapse>();
        ASSERT_NE(collapse, nullptr);
    }

    // Brings the sun to its last level with enough mass to collapse and Matter earned in total
    // up to `total`.
    void ReachTheLastLevel(double total) {
        sun->SetLevel(sun->MaxLevel());
        for (int level : {6, 5}) {
            PlanetBehaviour* p = Spawn(level);
            DropInRing(p, 0);
            inRing.emplace_back(p);
        }
        Frames(60);
        onGrid = Spawn(1);
        ledger->AddResource(total - sun->TotalGenerated(), Resource::Matter);
        ASSERT_TRUE(sun->blackholeButton->gameObject()->activeInHierarchy());
    }
    eng::Button* PanelButton(const char* name) {
        eng::Transform* t = collapse->blackholeUI->transform().Find(std::string("Panel/") + name);
        return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
    }
    void Confirm() {
        Click(sun->blackholeButton);
        Click(PanelButton("ConfirmButton"));
    }
    eng::TaggedStore SavedFile() {
        eng::TaggedStore store;
        EXPECT_NE(saveFile->Load(store).source, eng::SaveLoadResult::Source::None);
        return store;
    }
    // Runs the routine to its end (the move to the central system).
    void RunToTheCentralSystem() {
        for (int i = 0; i < 600 && engine->activeSceneIndex() == 0; ++i)
            Frames(1);
        ASSERT_EQ(engine->activeSceneIndex(), 1);
    }

    BlackholeCollapse* collapse = nullptr;
    std::vector<eng::Ref<PlanetBehaviour>> inRing;
    PlanetBehaviour* onGrid = nullptr;
};

}  // namespace

TEST(BlackholePayout, OneAntimatterPerTenThousandMatterEverEarned) {
    const struct {
        double total, paid;
    } cases[] = {{0.0, 0.0}, {9999.0, 0.9999}, {2'500'000.0, 250.0}, {3'500'000.0, 350.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BlackholeCollapse::EarnedAntimatter(c.total), c.paid) << c.total;
}

TEST_F(BlackholeCollapseTest, ThePanelShowsThePayoutAndCanBeLeftWithoutCollapsing) {
    ReachTheLastLevel(2'500'000.0);
    EXPECT_FALSE(collapse->blackholeUI->activeSelf());
    Click(sun->blackholeButton);
    ASSERT_TRUE(collapse->blackholeUI->activeSelf());
    EXPECT_EQ(collapse->antimatterText->text(), "250");
    Click(PanelButton("CancelButton"));
    EXPECT_FALSE(collapse->blackholeUI->activeSelf());
    Frames(120);
    EXPECT_FALSE(collapse->Collapsing());
    EXPECT_EQ(states->CurrentState(), GameState::Game);
    for (auto& p : inRing)
        EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(BlackholeCollapseTest, TheWaveSwallowsTheRingAsItPassesAndTheSunGrowsFivefold) {
    ReachTheLastLevel(2'500'000.0);
    eng::Camera* camera = engine->mainCamera();
    const eng::vec3 angles = camera->transform().eulerAngles();
    Confirm();
    EXPECT_EQ(states->CurrentState(), GameState::Blackhole);
    EXPECT_FALSE(sun->blackholeButton->gameObject()->activeSelf());
    EXPECT_FALSE(collapse->blackholeUI->activeSelf());
    // The interface in front of the camera stays behind when the camera moves.
    for (eng::Canvas* c : engine->FindObjectsOfType<eng::Canvas>(false))
        EXPECT_NE(c->renderMode, eng::Canvas::RenderMode::CameraPlaced) << c->gameObject()->name;
    // The wave grows from 2 to 13 (ring 10 + 3) over 5 seconds: it reaches the ring at about
    // 3.64 seconds.
    Seconds(3.4f);
    for (auto& p : inRing)
        EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_GT(sun->Progress(), 0.0);
    Seconds(0.4f);
    for (auto& p : inRing) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->GetCurrentOrbit(), nullptr);
        EXPECT_EQ(p->GetNode(), nullptr);
    }
    EXPECT_TRUE(collapse->darkExplosionParticles->IsPlaying());
    EXPECT_NEAR(glm::length(collapse->darkExplosionParticles->transform().position()), 10.0f, 0.5f);
    // Their mass and their share of the rate are gone; the grid keeps its planet.
    EXPECT_DOUBLE_EQ(sun->Progress(), 0.0);
    EXPECT_DOUBLE_EQ(ledger->GetGenerationRate(), 0.0);
    EXPECT_TRUE(onGrid->gameObject()->activeSelf());
    EXPECT_NE(onGrid->GetNode(), nullptr);
    Seconds(1.3f);
    EXPECT_NEAR(sun->transform().localScale.x, 5.0f, 1e-4f);
    EXPECT_NEAR(collapse->darkWaveParticles->shape.radius, 13.0f, 1e-3f);
    // After the half-second pause the camera flies in above the sun without turning.
    Seconds(0.5f + 1.5f + 0.05f);
    ASSERT_EQ(engine->activeSceneIndex(), 0);
    const eng::vec3 end = sun->transform().position() + eng::vec3(0.0f, 2.0f, -2.0f);
    EXPECT_LT(glm::length(camera->transform().position() - end), 1e-3f);
    const eng::vec3 turned = camera->transform().eulerAngles() - angles;
    EXPECT_LT(glm::length(turned), 1e-2f);
    // The run is reset by now; the sun still shows the blackhole, not its first level.
    EXPECT_EQ(sun->CurrentLevel(), 0);
    EXPECT_TRUE(collapse->blackholeLook->activeSelf());
    for (const SunLevel& level : sun->levels)
        EXPECT_FALSE(level.ObjectForLevel->activeSelf()) << level.Name;
    RunToTheCentralSystem();
}

TEST_F(BlackholeCollapseTest, TheCollapsePaysResetsTheRunAndSavesBeforeTheCentralSystem) {
    const std::vector<double> basePrices = shop->prices;
    const double startMatter = ledger->GetResourceAmount(Resource::Matter);
    ledger->AddResource(10.0, Resource::Antimatter);
    shop->BuyPlanet(0);
    ASSERT_NE(shop->prices, basePrices);
    ReachTheLastLevel(2'500'000.0);
    Confirm();
    RunToTheCentralSystem();

    eng::TaggedStore saved = SavedFile();
    EXPECT_TRUE(saved.Get<bool>("Resetting", false));
    EXPECT_EQ(saved.Get("sunData", ""), "0");
    EXPECT_DOUBLE_EQ(saved.Get<double>("totalGenerated", 0.0), 2'500'000.0);

    // Back in a play scene: the grid is seeded anew, the sun is at level 0, the prices are the
    // base ones, the Matter is the start amount and the payout is added to the Antimatter.
    Launch();
    sun = SunBehaviour::Instance();
    EXPECT_EQ(sun->CurrentLevel(), 0);
    // (to the 15 digits a saved price keeps)
    ASSERT_EQ(shop->prices.size(), basePrices.size());
    for (std::size_t i = 0; i < basePrices.size(); ++i)
        EXPECT_NEAR(shop->prices[i], basePrices[i], basePrices[i] * 1e-14) << i;
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Antimatter), 260.0);
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Matter), startMatter);
    int planets = 0;
    for (int id = 0; id < static_cast<int>(grid->nodes.size()); ++id)
        if (grid->GetNode(id)->GetCurrentPlanet()) ++planets;
    EXPECT_EQ(planets, grid->starterPlanetNum);

    // A second collapse pays on the running total: 3,500,000 in all pays 350 more.
    collapse = sun->GetComponent<BlackholeCollapse>();
    inRing.clear();
    ReachTheLastLevel(3'500'000.0);
    Click(sun->blackholeButton);
    EXPECT_EQ(collapse->antimatterText->text(), "350");
    Click(PanelButton("ConfirmButton"));
    RunToTheCentralSystem();
    Launch();
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Antimatter), 610.0);
}
