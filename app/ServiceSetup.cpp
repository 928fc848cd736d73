/*
 * Registers one object per outside service in the engine, keyed by the type named in each
 * SetService call. The build target picks the form poster at compile time, while `headless` picks
 * the link opener at run time.
 */
#include "app/ServiceSetup.h"

#include "platform/services/AppServices.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DeviceIdentifier.h"
#include "platform/services/FormPost.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/NetworkReachability.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebServices.h"
#endif

namespace app {

void InstallOutsideServices(eng::Engine& engine, bool headless,
                            const std::filesystem::path& dataFolder) {
#ifdef __EMSCRIPTEN__
    // Registered under the interface type, so code that asks for eng::IFormPoster need not know
    // which build it runs in.
    engine.SetService<eng::IFormPoster>(std::make_shared<eng::web::FetchFormPoster>());
#else
    engine.SetService<eng::IFormPoster>(std::make_shared<eng::CurlFormPoster>());
#endif
    engine.SetService<eng::ScriptedReachability>(std::make_shared<eng::ScriptedReachability>());
    engine.SetService<eng::DeviceIdentifier>(
        std::make_shared<eng::DeviceIdentifier>(dataFolder / "deviceId"));
    engine.SetService<eng::AttributionService>(std::make_shared<eng::AttributionService>());
    engine.SetService<eng::AppServices>(
        std::make_shared<eng::AppServices>(dataFolder / "services", &engine.mainLoop()));
    // The headless test comes first in both builds; the #ifdef sits inside the else, leaving it
    // exactly one statement.
    if (headless)
        engine.SetService<eng::LinkOpener>(std::make_shared<eng::RecordingLinkOpener>());
    else
#ifdef __EMSCRIPTEN__
        engine.SetService<eng::LinkOpener>(std::make_shared<eng::web::BrowserLinkOpener>());
#else
        engine.SetService<eng::LinkOpener>(std::make_shared<eng::DesktopLinkOpener>());
#endif
}

}  // namespace app
