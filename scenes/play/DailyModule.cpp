// Daily rewards: the HUD button shown while a reward waits, the grid panel with the cycle and
// its marker, and the claim button.
#include <tuple>

#include "core/BackHandler.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/RewardIcon.h"
#include "retention/DailyRewardManager.h"
#include "scenes/DailySettings.h"
#include "scenes/EngineData.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace {

// Shared by the cell template and the panel's height sum, so a change to y moves the panel as
// well. Four cells across take 4 * 212 = 848 of the grid's 900, which leaves 52 for the three gaps
// between them.
constexpr eng::vec2 kCellSize{212, 268};

// Returns the RewardIcon rather than the cell, because that is the handle the manager stores as
// its template. Children are added back to front (glow, icon, label), so the icon stays on top of
// the glow. RewardIcon keeps pointers to the label and the image, through which a cell can be
// given its reward without searching its children.
RewardIcon* MakeCellTemplate(eng::Engine& engine) {
    eng::GameObject* cell = engine.CreateTemplate("DailyCell");
    auto* rt = cell->AddComponent<eng::RectTransform>();
    rt->SetFixed(eng::vec2(0.5f), eng::vec2(0), kCellSize);
    auto* layout = cell->AddComponent<eng::LayoutElement>();
    // Minimum and preferred size are both the full cell, so a layout group that honours them has
    // no smaller size to fall back to.
    layout->preferredWidth = layout->minWidth = kCellSize.x;
    layout->preferredHeight = layout->minHeight = kCellSize.y;
    ui::AddImage(rt, ui::Palette::panelLight, "rounded", false);
    eng::RectTransform* glowRt = ui::MakeFixed(cell->transform(), "Glow", eng::vec2(0.5f, 1.0f),
                                               eng::vec2(0, -96), eng::vec2(170, 170));
    ui::AddImage(glowRt, eng::vec4(1.0f, 1.0f, 1.0f, 0.10f), "glow", false);
    eng::RectTransform* iconRt = ui::MakeFixed(cell->transform(), "Icon", eng::vec2(0.5f, 1.0f),
                                               eng::vec2(0, -96), eng::vec2(104, 104));
    eng::Image* icon = ui::AddImage(iconRt, ui::Palette::text, "", false);
    icon->preserveAspect = true;
    // Anchored along the bottom edge: 10 in from each side and from 14 to 104 above it, a box of
    // 192 by 90 in a 212 wide cell.
    eng::RectTransform* labelRt =
        ui::MakeRect(cell->transform(), "Label", eng::vec2(0), eng::vec2(1.0f, 0.0f),
                     eng::vec2(10, 14), eng::vec2(-10, 104));
    eng::Text* label =
        ui::AddText(labelRt, "", 32, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);
    // Long reward texts shrink from 32 down to 20 to stay inside that box.
    label->bestFit = true;
    label->bestFitMinSize = 20.0f;
    auto* entry = cell->AddComponent<RewardIcon>();
    entry->Label = label;
    entry->Icon = icon;
    return entry;
}

// Sits on the next reward's cell: a warm frame and a "NEXT" tag above it.
eng::GameObject* MakeHighlighter(eng::Transform& parent) {
    // The anchors stretch over the parent and the offsets add 7 on every side, so the frame takes
    // its size from whatever it is parented to: 226 by 282 around a 212 by 268 cell. Under the
    // panel, where it is built, it would frame the whole panel.
    eng::RectTransform* root = ui::MakeRect(parent, "NextReward", eng::vec2(0), eng::vec2(1),
                                            eng::vec2(-7, -7), eng::vec2(7, 7));
    // Both anchors share one y, so the bar has no height of its own and the offsets of -4 and 4
    // make it 8 thick, centred on the edge. std::tuple deduces const char* for the names; that
    // gives both entries one type, which the braced list needs.
    for (auto [name, min, max] : {std::tuple{"Top", eng::vec2(0, 1), eng::vec2(1, 1)},
                                  std::tuple{"Bottom", eng::vec2(0, 0), eng::vec2(1, 0)}}) {
        eng::RectTransform* bar =
            ui::MakeRect(root->transform(), name, min, max, eng::vec2(0, -4), eng::vec2(0, 4));
        ui::AddImage(bar, ui::Palette::accentWarm, "rounded", false);
    }
    // The same for the sides, with the shared anchor on x and the thickness in the x offsets.
    for (auto [name, min, max] : {std::tuple{"Left", eng::vec2(0, 0), eng::vec2(0, 1)},
                                  std::tuple{"Right", eng::vec2(1, 0), eng::vec2(1, 1)}}) {
        eng::RectTransform* bar =
            ui::MakeRect(root->transform(), name, min, max, eng::vec2(-4, 0), eng::vec2(4, 0));
        ui::AddImage(bar, ui::Palette::accentWarm, "rounded", false);
    }
    eng::RectTransform* tag = ui::MakeFixed(root->transform(), "Tag", eng::vec2(0.5f, 1.0f),
                                            eng::vec2(0, 0), eng::vec2(120, 44));
    ui::AddImage(tag, ui::Palette::accentWarm, "rounded", false);
    eng::RectTransform* tagText =
        ui::MakeRect(tag->transform(), "Text", eng::vec2(0), eng::vec2(1));
    ui::AddText(tagText, "NEXT", 28, ui::Palette::panel, eng::TextAnchor::MiddleCenter, true);
    return root->gameObject();
}

}  // namespace

// Reads ctx while it builds and hands the pointers on at the end. The ledger, statistics and audio
// are put there by BuildEconomy, so that has to run first; anything set in ctx later does not
// reach the manager. Engine and overlay are used unchecked and must exist.
void BuildDaily(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const DailySettings settings = CurrentSettings().daily;
    eng::Transform& hud = ctx.overlay->transform();
    // The click handlers outlive this function, so they capture this handle by value instead of
    // ctx. Each click asks it again and does nothing when it yields null.
    const eng::Ref<GameStateManager> states(ctx.states);

    // The HUD button: left of the sun's ring, under the mass bar; the manager shows it.
    eng::RectTransform* openRoot = ui::MakeRect(hud, "DailyHud", eng::vec2(0), eng::vec2(1));
    // The state rule sits on this full-size wrapper and not on the button. The button's own active
    // flag stays free for the manager, and the button is seen only when the state is Game and that
    // flag is set.
    openRoot->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Game;
    eng::Button* open = ui::MakeButton(
        openRoot->transform(), "OpenDaily", "", eng::vec2(0.0f, 1.0f), eng::vec2(118, -560),
        eng::vec2(150, 150), ui::Palette::accentWarm,
        [states] {
            if (GameStateManager* gsm = states.get())
                gsm->ChangeGameState(static_cast<int>(GameState::DailyReward));
        },
        26);
    eng::RectTransform* giftRt = ui::MakeFixed(open->transform(), "Icon", eng::vec2(0.5f),
                                               eng::vec2(0, 14), eng::vec2(78, 78));
    ui::AddImage(giftRt, ui::Palette::panel, settings.buttonIcon, false)->preserveAspect = true;
    eng::RectTransform* captionRt = ui::MakeFixed(
        open->transform(), "Caption", eng::vec2(0.5f, 0.0f), eng::vec2(0, 30), eng::vec2(140, 36));
    ui::AddText(captionRt, "Daily", 28, ui::Palette::panel, eng::TextAnchor::MiddleCenter, true);
    // Starts hidden, so the button does not show before the manager has decided that a reward
    // waits.
    open->gameObject()->SetActive(false);

    // The panel, shown in the DailyReward state.
    eng::RectTransform* root = ui::MakeRect(hud, "DailyPanel", eng::vec2(0), eng::vec2(1));
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.66f), "", true);
    root->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::DailyReward;
    // Rounds up to whole rows of four: 7 rewards give 10 / 4 = 2 rows, 8 give 2, 9 give 3, and an
    // empty list gives 0.
    const int rows = static_cast<int>((settings.rewards.size() + 3) / 4);
    const float gridHeight = static_cast<float>(rows) * (kCellSize.y + 26.0f);
    // Each row adds 268 + 26 = 294. Two rows make a grid of 588 and a panel of 1148; the fixed 560
    // holds the title, the description and the buttons.
    const float panelHeight = 560.0f + gridHeight;
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0, 0), eng::vec2(960, panelHeight));
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    eng::RectTransform* titleRt = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -90), eng::vec2(880, 96));
    ui::AddText(titleRt, "Daily Reward", 66, ui::Palette::accentWarm, eng::TextAnchor::MiddleCenter,
                true);
    eng::RectTransform* subRt =
        ui::MakeFixed(panel->transform(), "Description", eng::vec2(0.5f, 1.0f), eng::vec2(0, -168),
                      eng::vec2(880, 56));
    eng::Text* description = ui::AddText(subRt, "Come back every day for the next one", 36,
                                         ui::Palette::textDim, eng::TextAnchor::MiddleCenter);

    // The centre lies half the grid's height below 230, so the top edge stays at 230 however many
    // rows there are. With two rows the centre is at -524 and the bottom edge at -818, which
    // leaves 330 of the 1148 for the buttons anchored to the panel's bottom.
    eng::RectTransform* gridRt = ui::MakeFixed(panel->transform(), "Grid", eng::vec2(0.5f, 1.0f),
                                               eng::vec2(0, -230 - gridHeight * 0.5f),
                                               eng::vec2(900, gridHeight), eng::vec2(0.5f));
    auto* column = gridRt->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = 26.0f;
    // The column only places its children and leaves their heights alone. The 26 of spacing has to
    // match the 26 in gridHeight, or the rows no longer fit the panel.
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    column->childAlignment = eng::TextAnchor::UpperCenter;

    // No click action is given here; the manager receives the button as rewardClaimButton below.
    eng::Button* claim =
        ui::MakeButton(panel->transform(), "ClaimDaily", "Claim", eng::vec2(0.5f, 0.0f),
                       eng::vec2(0, 250), eng::vec2(460, 130), ui::Palette::good, nullptr, 52);
    // Leaves the panel without touching the reward: it only returns to the base state.
    eng::Button* later = ui::MakeButton(
        panel->transform(), "CloseDaily", "Later", eng::vec2(0.5f, 0.0f), eng::vec2(0, 100),
        eng::vec2(300, 96), ui::Palette::panelLight,
        [states] {
            if (GameStateManager* gsm = states.get()) gsm->ReturnToBaseState();
        },
        38);
    // The back handler is optional. When there is one, it gets the same button as Later for this
    // state, so both ways out share one action.
    if (ctx.back) ctx.back->Register(GameState::DailyReward, later);
    ui::HoldScreen(root->gameObject(), later);

    // Lives under the managers and not under the panel or the HUD wrapper, so it stays active
    // while the game state hides either of them. The fields below are set after AddComponent
    // returns; code that runs inside that call cannot read them yet.
    eng::GameObject* go = engine.CreateObject("DailyRewardManager", ctx.managers);
    auto* manager = go->AddComponent<DailyRewardManager>();
    manager->grid = &gridRt->transform();
    manager->rewardIconTemplate = MakeCellTemplate(engine);
    manager->currentRewardHighlighter = MakeHighlighter(panel->transform());
    manager->rewardClaimButton = claim;
    manager->openGridButton = open;
    manager->description = description;
    manager->rewards = settings.rewards;
    manager->typeColors = settings.colors;
    manager->nodes = ctx.nodeManager;
    manager->slowTicker = ctx.tick;
    manager->saveManager = ctx.saves;
    manager->audioManager = ctx.audio;
    manager->gameStates = ctx.states;
    manager->statTracking = ctx.stats;
    manager->resourceManager = ctx.ledger;
    manager->planets = ctx.progressionData;
}

}  // namespace scenes
