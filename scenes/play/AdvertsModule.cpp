// Rewarded adverts: the manager that talks to the advert service and the hub the game calls.
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "scenes/AdvertSettings.h"
#include "scenes/PlaySceneContext.h"
#include "services/AdHub.h"
#include "services/GenericAdManager.h"

namespace scenes {

void BuildAdverts(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const AdvertSettings settings = ReadAdvertSettings(eng::ContentNode::File("adverts"));
    eng::GameObject* go = engine.CreateObject("Adverts", ctx.managers);
    auto* manager = go->AddComponent<GenericAdManager>();
    manager->applicationId = settings.applicationId;
    manager->unitId = settings.rewardedUnitId;
    auto* hub = go->AddComponent<AdHub>();
    hub->videoAds = manager;
    hub->deviceSettings.mainAd.enabled = true;
}

}  // namespace scenes
