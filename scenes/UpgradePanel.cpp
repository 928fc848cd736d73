/*
 * Builds two HUD pieces under the overlay canvas: a button shown in the Game state, and a
 * full-screen panel shown in the UpgradeSummary state. Neither button touches the panel directly;
 * both ask the state manager for a new state, and the state components on the two roots do the
 * showing and hiding. The panel's contents are left to UpgradeTotalsPanel, which receives a line
 * template, the column for the lines, the multiplier label, the ledger and a table of icons. Text
 * and pictures of the lines are therefore not set here, just their layout.
 */
#include "scenes/GameSettings.h"
#include "scenes/UpgradePanel.h"

#include <memory>

#include "core/BackHandler.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "economy/ResourceManager.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/IconData.h"
#include "progression/RewardIcon.h"
#include "progression/UpgradeTotalsPanel.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace {

// One line of the panel: the kind's picture and its total.
RewardIcon* MakeLineTemplate(eng::Engine& engine) {
    eng::GameObject* line = engine.CreateTemplate("UpgradeLine");
    auto* rt = line->AddComponent<eng::RectTransform>();
    rt->SetFixed(eng::vec2(0.5f), eng::vec2(0), eng::vec2(780, 96));
    auto* layout = line->AddComponent<eng::LayoutElement>();
    // The column that takes these lines controls its children's heights, so the 96 units given to
    // SetFixed are repeated here as layout values. Change them together, or the line's background
    // and its row height drift apart.
    layout->preferredHeight = 96.0f;
    layout->minHeight = 96.0f;
    ui::AddImage(rt, ui::Palette::panelLight, "rounded", false);
    eng::RectTransform* iconRt = ui::MakeFixed(line->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                                               eng::vec2(60, 0), eng::vec2(64, 64));
    eng::Image* icon = ui::AddImage(iconRt, ui::Palette::accent, "", false);
    icon->preserveAspect = true;
    // The icon is centred 60 from the left and is 64 wide, so it covers 28 to 92. The label starts
    // at 120 and stops 20 short of the right edge, which leaves it 640 of the line's 780 units.
    eng::RectTransform* labelRt = ui::MakeRect(line->transform(), "Label", eng::vec2(0),
                                               eng::vec2(1), eng::vec2(120, 6), eng::vec2(-20, -6));
    auto* entry = line->AddComponent<RewardIcon>();
    entry->Label =
        ui::AddText(labelRt, "", 38, ui::Palette::text, eng::TextAnchor::MiddleLeft, false);
    entry->Icon = icon;
    return entry;
}

}  // namespace

UpgradeTotalsPanel* BuildUpgradePanel(eng::Engine& engine, eng::Canvas& overlay, BackHandler* back,
                                      GameStateManager* states, ResourceManager* ledger,
                                      eng::vec2 anchor, eng::vec2 position) {
    // Holds the manager through a Ref and looks it up at the moment of the click, so a press does
    // nothing when there is no manager any more. Both buttons below copy this lambda.
    auto changeState = [states = eng::Ref<GameStateManager>(states)](GameState s) {
        if (GameStateManager* gsm = states.get()) gsm->ChangeGameState(static_cast<int>(s));
    };
    eng::Transform& hud = overlay.transform();
    // A full-screen holder without an image: it takes no touches itself and exists so that the
    // state component can switch the button with it.
    eng::RectTransform* openRoot = ui::MakeRect(hud, "UpgradesHud", eng::vec2(0), eng::vec2(1));
    openRoot->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Game;
    ui::MakeButton(
        openRoot->transform(), "OpenUpgrades", "Upgrades", anchor, position, eng::vec2(190, 84),
        ui::Palette::accent, [changeState] { changeState(GameState::UpgradeSummary); }, 26);

    eng::RectTransform* root = ui::MakeRect(hud, "UpgradePanel", eng::vec2(0), eng::vec2(1));
    // The dimmed backdrop is a raycast target, so touches beside the panel stop here and do not
    // reach the HUD.
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.66f), "", true);
    root->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::UpgradeSummary;
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0, 0), eng::vec2(900, 1360));
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    eng::RectTransform* titleRt = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -90), eng::vec2(840, 96));
    ui::AddText(titleRt, "Upgrades", 66, ui::Palette::accentWarm, eng::TextAnchor::MiddleCenter,
                true);
    eng::RectTransform* multRt =
        ui::MakeFixed(panel->transform(), "Multiplier", eng::vec2(0.5f, 1.0f), eng::vec2(0, -180),
                      eng::vec2(840, 64));
    eng::Text* multiplier =
        ui::AddText(multRt, "", 42, ui::Palette::good, eng::TextAnchor::MiddleCenter, false);

    // Runs from 200 above the panel's bottom to 250 below its top: 1360 - 450 = 910 tall, and 780
    // wide like the line template. Lines of 96 with gaps of 18 take 114 * n - 18, so eight fit
    // (894) and a ninth (1008) runs past the column.
    eng::RectTransform* list =
        ui::MakeRect(panel->transform(), "Totals", eng::vec2(0.5f, 0.0f), eng::vec2(0.5f, 1.0f),
                     eng::vec2(-390, 200), eng::vec2(390, -250));
    auto* column = list->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = 18.0f;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    column->childAlignment = eng::TextAnchor::UpperCenter;

    eng::Button* close = ui::MakeButton(
        panel->transform(), "CloseUpgrades", "Close", eng::vec2(0.5f, 0.0f), eng::vec2(0, 110),
        eng::vec2(420, 120), ui::Palette::accent, [changeState] { changeState(GameState::Game); },
        44);
    // Back and the Close button share one action, the change to the Game state, so the panel
    // cannot be left in two different ways.
    if (back) back->Register(GameState::UpgradeSummary, close);
    ui::HoldScreen(root->gameObject(), close);

    auto* display = root->gameObject()->AddComponent<UpgradeTotalsPanel>();
    display->displayTemplate = MakeLineTemplate(engine);
    display->content = &list->transform();
    display->multiplierLabel = multiplier;
    display->resourceManager = ledger;
    // Flattens the configured kind and icon pairs into the list form that the panel reads. The
    // settings are copied first, so the loop runs over a value this function owns.
    const SunSettings sun = CurrentSettings().sun;
    auto icons = std::make_shared<IconData>();
    for (const auto& [kind, icon] : sun.icons)
        icons->info.push_back({kind, icon});
    display->iconData = icons;
    return display;
}

}  // namespace scenes
