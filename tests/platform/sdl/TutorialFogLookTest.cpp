// The first lesson of a new game, drawn: the fog darkens the interface round the button it
// points at, the button itself stays bright, and so does the instruction box above the fog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/sdl/WindowedFront.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "tests/core/CoreFixture.h"
#include "tests/platform/sdl/RenderFixture.h"
#include "tutorial/HighlightFog.h"

namespace {

// Runs the game's scenes on CoreFixture's engine, so it keeps a suite-wide renderer of its own
// instead of deriving from RenderFixture. Brightness measures the buffer filled by the latest
// Draw, which therefore has to come first.
class TutorialFogLookTest : public CoreFixture {
protected:
    static void SetUpTestSuite() {
        eng::sdltest::UseHeadlessDrivers();
        renderer_ = new eng::sdl::OffscreenRenderer();
        ready_ = renderer_->Init(eng::sdl::WindowOptions{}, &initError_);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        eng::gl::GlRenderer::RemoveTextMeasure();
    }
    void SetUp() override {
        // Checked before the base SetUp: the assertion returns at once, so CoreFixture sets
        // nothing up when there is no renderer to draw with.
        ASSERT_TRUE(ready_) << initError_;
        CoreFixture::SetUp();
    }

    // Mean brightness of the middle half of a control's box, as last drawn.
    float Brightness(const std::string& id) {
        eng::GameObject* go = engine->FindByPath(id);
        EXPECT_NE(go, nullptr) << id;
        if (!go) return 0.0f;
        eng::vec2 lo, hi;
        eng::ScreenBox(*go->GetComponent<eng::RectTransform>(), lo, hi);
        // Leaves out a quarter of the box on each side, so the edges do not count: x from 100 to
        // 200 samples 125 to 174.
        const eng::vec2 quarter = (hi - lo) * 0.25f;
        const int w = renderer_->width(), h = renderer_->height();
        double sum = 0.0;
        int n = 0;
        for (int y = static_cast<int>(lo.y + quarter.y); y < static_cast<int>(hi.y - quarter.y);
             ++y)
            for (int x = static_cast<int>(lo.x + quarter.x); x < static_cast<int>(hi.x - quarter.x);
                 ++x) {
                // Pixels off the screen are skipped, so a control partly outside is judged by its
                // visible part.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * w + x) * 4];
                sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
                ++n;
            }
        // A box with no pixel on the screen fails here, and the test of n below keeps zero out of
        // the division.
        EXPECT_GT(n, 0) << id;
        return n ? static_cast<float>(sum / n / 255.0) : 0.0f;
    }
    void Draw() {
        std::string err;
        ASSERT_TRUE(renderer_->Render(*engine, pixels_, &err)) << err;
    }

    static inline eng::sdl::OffscreenRenderer* renderer_ = nullptr;
    static inline bool ready_ = false;
    static inline std::string initError_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

TEST_F(TutorialFogLookTest, TheFirstLessonDarkensTheInterfaceButItsButtonAndBox) {
    // The order matters: both result lists are indexed by it, 0 for the highlighted button, 1 for
    // a control away from it, 2 for the instruction box.
    const char* controls[] = {"HUD/QuickBuy", "HUD/ShopHud/OpenShop",
                              "TutorialCanvas/Tutorial/Box"};
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        NewEngine();
        engine->SetScreenSize(size.x, size.y);
        scenes::RegisterAll(*engine);
        engine->LoadSceneNow(0);
        Frames(300);  // past the splash card; the hole has eased to its size
        auto* fog = engine->FindObjectOfType<HighlightFog>();
        ASSERT_NE(fog, nullptr);
        ASSERT_TRUE(fog->Highlighting());
        Draw();
        std::vector<float> fogged;
        for (const char* id : controls)
            fogged.push_back(Brightness(id));
        // The same frame without the fog.
        fog->SetEnabled(false);
        // No frame is stepped between the two drawings, so the fog is what differs between the two
        // measurements.
        Draw();
        std::vector<float> clear;
        for (const char* id : controls)
            clear.push_back(Brightness(id));
        // Near-black controls would make the ratios below meaningless. With clear values of 0.6,
        // the button must stay above 0.54 and the other control fall below 0.3.
        ASSERT_GT(clear[0], 0.2f);
        ASSERT_GT(clear[1], 0.2f);
        EXPECT_GT(fogged[0], clear[0] * 0.9f) << "the highlighted button";
        EXPECT_LT(fogged[1], clear[1] * 0.5f) << "a control away from it";
        EXPECT_NEAR(fogged[2], clear[2], 0.01f) << "the instruction box";
    }
}
