#pragma once
#include <string>

#include "economy/ResourceManager.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace eng {
class Text;
}

// An interface text showing one resource's amount, optionally with the Matter income per second.
class ResourceDisplay : public eng::Component {
    ENG_COMPONENT(ResourceDisplay)
public:
    eng::Text* resourceDisplay = nullptr;
    Resource toDisplay = Resource::Matter;
    bool displayGenerationRate = false;

    void UpdateDisplay();

    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    eng::Connection resourceUpdate_;
    // The text is built here, so an update made on every payout reuses one buffer.
    std::string buffer_;
};
