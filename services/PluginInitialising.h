#pragma once
// Starts the outside services when the game starts: connects the attribution service (again on
// every resume, so each return to the game is reported) and checks the app-services platform's
// dependencies, bringing it up when they are all there. Nothing in the game depends on either.
#include <string>

#include "platform/Component.h"
#include "platform/StateReport.h"

class PluginInitialising : public eng::Component, public eng::IStateReporter {
    ENG_COMPONENT(PluginInitialising)
public:
    // The attribution service's API key, from the outside-service settings.
    std::string attributionKey;

    static PluginInitialising* Instance() { return instance_; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void ReportState(nlohmann::json& state) const override;

private:
    void ConnectAttribution();
    static inline PluginInitialising* instance_ = nullptr;
};
