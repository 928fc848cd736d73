#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "progression/PersistentUpgradeHandler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/FrameParts.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/UiKit.h"
#include "scenes/UpgradePanel.h"

namespace scenes {

// The central system: where the solar level is raised after a collapse. Its managers come with
// the prestige; for now it shows the system and the way back.
void BuildCentralScene(eng::Engine& engine) {
    FrameParts parts = BuildSceneFrame(engine, "Central System");
    // Milestones are recorded and shown here; they act from the next play scene on. Loaded
    // before the scene's other savers, which read the starting planet level.
    auto* persistent = engine.CreateObject("PersistentUpgradeHandler", parts.managers)
                           ->AddComponent<PersistentUpgradeHandler>();
    eng::RectTransform* titleRt =
        ui::MakeFixed(parts.overlay->transform(), "CentralTitle", eng::vec2(0.5f, 1.0f),
                      eng::vec2(0, -160), eng::vec2(900, 120));
    ui::AddText(titleRt, "Central System", 72, ui::Palette::text, 4, true);
    ui::MakeButton(parts.overlay->transform(), "ReturnButton", "Return", eng::vec2(0.5f, 0.0f),
                   eng::vec2(0, 220), eng::vec2(520, 150), ui::Palette::accent, [] {
                       if (GameManager* gm = GameManager::Instance()) gm->ChangeScene(0);
                   });
    // Built last so it covers the scene's controls.
    persistent->upgradeDisplay = BuildUpgradePanel(engine, *parts.overlay, nullptr);
}

}  // namespace scenes
