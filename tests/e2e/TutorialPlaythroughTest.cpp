// A brand-new game played through the tutorial by reading only what is on screen: the
// instruction text, the controls and the level labels of the grid cells.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ProtocolFixture.h"

namespace {

struct Shown {
    std::string id, text;
    bool interactable = false;
    float x = 0, y = 0, w = 0, h = 0;  // screen box, y down
};

bool Overlap(const Shown& a, const Shown& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class TutorialPlaythrough : public ProtocolFixture {
protected:
    void SetUp() override {
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");  // past the splash card
    }

    std::vector<Shown> Ui() {
        std::vector<Shown> out;
        for (const auto& c : Run("ui")) {
            const auto& r = c["rect"];
            out.push_back({c["id"], c["text"], c["interactable"], r[0], r[1], r[2], r[3]});
        }
        return out;
    }
    static std::optional<Shown> Find(const std::vector<Shown>& ui, const std::string& suffix) {
        for (const Shown& s : ui)
            if (s.id.size() >= suffix.size() &&
                s.id.compare(s.id.size() - suffix.size(), suffix.size(), suffix) == 0)
                return s;
        return std::nullopt;
    }
    static std::string Instruction(const std::vector<Shown>& ui) {
        auto box = Find(ui, "Tutorial/Box/Text");
        return box ? box->text : "";
    }
    // Cell id -> the level its label shows ("1" for the first level).
    static std::map<int, int> Cells(const std::vector<Shown>& ui) {
        std::map<int, int> cells;
        const std::string head = "GridCanvas/SpawnArea/Node ";
        for (const Shown& s : ui)
            if (s.id.rfind(head, 0) == 0 && s.id.size() > 6 &&
                s.id.compare(s.id.size() - 6, 6, "/Level") == 0 && !s.text.empty())
                cells[std::stoi(s.id.substr(head.size()))] = std::stoi(s.text);
        return cells;
    }
    // Drags one of two equal planets onto the other; false when there is no pair.
    bool MergeAny(const std::vector<Shown>& ui) {
        std::map<int, int> firstOfLevel;
        for (auto [cell, level] : Cells(ui)) {
            auto it = firstOfLevel.find(level);
            if (it == firstOfLevel.end()) {
                firstOfLevel[level] = cell;
                continue;
            }
            Run("drag node:" + std::to_string(cell) + " node:" + std::to_string(it->second));
            return true;
        }
        return false;
    }
    // The arrow on the cell of a planet that is away in orbit.
    static std::optional<Shown> RecallArrow(const std::vector<Shown>& ui) {
        for (const Shown& s : ui)
            if (s.id.size() > 7 && s.id.compare(s.id.size() - 7, 7, "/Recall") == 0) return s;
        return std::nullopt;
    }
    void Press(const std::string& control) {
        ASSERT_EQ(Run("press \"" + control + "\"")["ok"], true) << control;
    }
    bool Has(const std::string& text, const char* words) {
        return text.find(words) != std::string::npos;
    }
};

}  // namespace

TEST_F(TutorialPlaythrough, ANewPlayerIsLedFromTheFirstPlanetThroughTheSpinnerAndTheBonuses) {
    std::vector<std::string> seen;
    bool wantLevelThree = false, spun = false;
    auto bothBonuses = [&] {
        int found = 0;
        for (const std::string& t : seen)
            found += Has(t, "spaceship") || Has(t, "wormhole");
        return found == 2;
    };
    for (int turn = 0; turn < 600; ++turn) {
        std::vector<Shown> ui = Ui();
        // A new planet's showcase closes by its button once its animation is over.
        if (auto next = Find(ui, "PlanetUnlock/Continue")) {
            if (next->interactable) Press(next->id);
            Run("wait 0.5");
            continue;
        }
        // A bonus offer: take the plain reward.
        if (auto plain = Find(ui, "BonusOffer/Panel/Plain")) {
            Press(plain->id);
            Run("wait 1");
            continue;
        }
        const std::string text = Instruction(ui);
        if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
        auto box = Find(ui, "Tutorial/Box/Text");
        if (Has(text, "Tap the Pebble button")) {
            const Shown buy = *Find(ui, "HUD/QuickBuy");
            EXPECT_FALSE(Overlap(*box, buy)) << text;
            // The fog's hole is round the button: reveal coordinates of its centre on this
            // 540 x 960 screen (y from the bottom, x with a = (1 - 540 / 960) / 2).
            const nlohmann::json fog = Run("state")["tutorial"];
            ASSERT_TRUE(fog.contains("centre"));
            const float a = (1.0f - 540.0f / 960.0f) / 2.0f;
            EXPECT_NEAR(fog["centre"][0].get<float>(),
                        a + (1.0f - 2.0f * a) * (buy.x + buy.w / 2) / 540.0f, 1e-3f);
            EXPECT_NEAR(fog["centre"][1].get<float>(), 1.0f - (buy.y + buy.h / 2) / 960.0f, 1e-3f);
            Press("HUD/QuickBuy");
        } else if (Has(text, "Make one more")) {
            for (auto [cell, level] : Cells(ui)) {
                auto label = Find(ui, "Node " + std::to_string(cell) + "/Level");
                EXPECT_FALSE(Overlap(*box, *label)) << text;
            }
            if (!MergeAny(ui)) Press("HUD/QuickBuy");
        } else if (Has(text, "glowing ring")) {
            if (RecallArrow(ui)) {
                Run("wait 1");  // in orbit: the lesson goes on with its first Matter
                continue;
            }
            std::map<int, int> cells = Cells(ui);
            ASSERT_FALSE(cells.empty());
            for (auto [cell, level] : cells)
                EXPECT_FALSE(Overlap(*box, *Find(ui, "Node " + std::to_string(cell) + "/Level")));
            Run("drag node:" + std::to_string(cells.begin()->first) + " orbit:0");
            Run("wait 1");
        } else if (Has(text, "mass")) {
            EXPECT_FALSE(Overlap(*box, *Find(ui, "HUD/SunHud/MassBar/MassText"))) << text;
            Press("Got it");
        } else if (Has(text, "arrow")) {
            std::optional<Shown> recall = RecallArrow(ui);
            ASSERT_TRUE(recall) << "no arrow to tap";
            EXPECT_FALSE(Overlap(*box, *recall));
            Press(recall->id);
            wantLevelThree = true;
        } else if (Has(text, "Tap Spin")) {
            EXPECT_FALSE(Overlap(*box, *Find(ui, "HUD/SpinnerHud/OpenSpinner"))) << text;
            Press("Spin");
        } else if (Has(text, "Swipe across")) {
            Run("swipe 320 8");
            Run("wait 1");
            spun = true;
        } else if (Has(text, "spaceship") || Has(text, "wormhole")) {
            ASSERT_EQ(Run("tap bonus")["ok"], true) << text;
        } else if (text.empty() && spun) {
            if (bothBonuses()) break;
            // Back on the main screen, tapping whatever bonus flies by, until the lessons of
            // both carriers have come.
            if (!Find(ui, "HUD/QuickBuy")) Run("key Escape");
            Run("tap bonus");  // refused while no carrier is out
            Run("wait 5");
        } else if (text.empty() && wantLevelThree) {
            // Between lessons: grow a planet of the third level, as a player would.
            if (!Find(ui, "HUD/QuickBuy")) {
                Run("key Escape");  // back from the spinner
                continue;
            }
            if (!MergeAny(ui)) {
                if (Find(ui, "HUD/QuickBuy")->interactable) Press("HUD/QuickBuy");
                Run("wait 2");
            }
        } else if (text.empty()) {
            break;
        } else {
            FAIL() << "an instruction the player cannot act on: " << text;
        }
        Run("wait 0.5");
    }

    nlohmann::json s = Run("state");
    const nlohmann::json& t = s["tutorial"];
    EXPECT_EQ(t["active"], false);
    EXPECT_FALSE(t.contains("centre"));  // the fog has opened
    EXPECT_EQ(t["current"], -1);
    EXPECT_EQ(t["completed"], nlohmann::json({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The lessons came in their order, each on screen until it was done.
    ASSERT_EQ(seen.size(), 9u) << testing::PrintToString(seen);
    EXPECT_TRUE(Has(seen[0], "Pebble button"));
    EXPECT_TRUE(Has(seen[1], "Make one more"));
    EXPECT_TRUE(Has(seen[2], "glowing ring"));
    EXPECT_TRUE(Has(seen[3], "mass"));
    EXPECT_TRUE(Has(seen[4], "arrow"));
    // The spinner's two lessons in their order; the bonuses' lessons whenever a carrier comes
    // (no lesson holds the bonuses back for long), one lesson each.
    auto at = [&](const char* words) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (Has(seen[i], words)) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(at("Tap Spin"), 4);
    EXPECT_GT(at("Swipe across"), at("Tap Spin"));
    EXPECT_GT(at("spaceship"), 2);
    EXPECT_GT(at("wormhole"), 2);
    // The first ring came with the first lesson, once.
    EXPECT_EQ(s["orbits"][0]["locked"], false);
    EXPECT_EQ(s["orbits"][1]["locked"], true);
}
