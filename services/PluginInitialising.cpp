#include "services/PluginInitialising.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/AttributionService.h"

void PluginInitialising::Awake() {
    // One for the process: the copy a later load of the first scene brings removes itself.
    if (instance_ && instance_ != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
}

void PluginInitialising::Start() {
    if (instance_ != this) return;
    eng::Log::Info("Yeah Dont destroy is here buddy.");
    ConnectAttribution();
    eng::Log::Info("Attribution service connected.");
    eng::AppServices* app = engine().Service<eng::AppServices>();
    if (!app) return;
    // Runs on the platform's worker thread: it reads the status and initialises or logs, and
    // touches nothing of the scene (this component may be gone by then).
    app->CheckAndFixDependenciesAsync([app](eng::DependencyStatus status) {
        if (status == eng::DependencyStatus::Available)
            app->DefaultInstance();
        else
            eng::Log::Error("Could not resolve all app-services dependencies: " +
                            eng::DependencyStatusName(status) + " (" +
                            std::to_string(static_cast<int>(status)) + ")");
    });
}

void PluginInitialising::ConnectAttribution() {
    if (auto* attribution = engine().Service<eng::AttributionService>())
        attribution->GetClient(attributionKey).Connect();
}

void PluginInitialising::OnApplicationPause(bool paused) {
    if (!paused && instance_ == this) ConnectAttribution();
}

void PluginInitialising::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void PluginInitialising::ReportState(nlohmann::json& state) const {
    if (instance_ != this) return;
    const auto* attribution = engine().Service<eng::AttributionService>();
    const auto* app = engine().Service<eng::AppServices>();
    state["services"] = {
        {"attributionConnects", attribution ? attribution->TotalConnects() : 0},
        {"appServices", !app                 ? "none"
                        : app->checking()    ? "checking"
                        : app->initialised() ? "ready"
                                             : "unavailable"},
    };
}
