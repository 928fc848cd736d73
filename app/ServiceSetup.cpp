/*
 * Registers the services that reach outside the game, each under the type in the template
 * argument. The link opener alone depends on the mode: both variants go in under the same base
 * type.
 */
#include "app/ServiceSetup.h"

#include "platform/services/AppServices.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DeviceIdentifier.h"
#include "platform/services/FormPost.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/NetworkReachability.h"

namespace app {

// The device identifier and the app services get separate paths under the same data folder, so
// `dataFolder` decides which saved state a run sees.
void InstallOutsideServices(eng::Engine& engine, bool headless,
                            const std::filesystem::path& dataFolder) {
    engine.SetService<eng::IFormPoster>(std::make_shared<eng::CurlFormPoster>());
    engine.SetService<eng::ScriptedReachability>(std::make_shared<eng::ScriptedReachability>());
    engine.SetService<eng::DeviceIdentifier>(
        std::make_shared<eng::DeviceIdentifier>(dataFolder / "deviceId"));
    engine.SetService<eng::AttributionService>(std::make_shared<eng::AttributionService>());
    // The main loop goes in as a plain pointer, so the service must not use it once the engine is
    // gone.
    engine.SetService<eng::AppServices>(
        std::make_shared<eng::AppServices>(dataFolder / "services", &engine.mainLoop()));
    if (headless)
        engine.SetService<eng::LinkOpener>(std::make_shared<eng::RecordingLinkOpener>());
    else
        engine.SetService<eng::LinkOpener>(std::make_shared<eng::DesktopLinkOpener>());
}

}  // namespace app
