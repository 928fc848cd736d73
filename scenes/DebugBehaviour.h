#pragma once
#include <string_view>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/StateReport.h"

class ResourceManager;
// The hidden debug panel's trigger and operations. More than three fingers on the screen, or
// the O key held, raise onActivate on every frame it lasts (the scene opens the panel on it).
class DebugBehaviour : public eng::Component, public eng::IStateReporter {
    ENG_COMPONENT(DebugBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    static constexpr std::string_view kKey = "O";
    static constexpr int kTouches = 3;

    eng::Event<> onActivate;

    void SpeedUpTime();
    void ResetTimeScale();
    // Loads the play scene afresh, without the scene change's save.
    void ReloadScene();
    // Matter, through the ledger's single-precision entry.
    void AddResources(float amount);

    void Update() override;
    void ReportState(nlohmann::json& state) const override;
};
