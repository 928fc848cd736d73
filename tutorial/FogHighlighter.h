#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class HighlightFog;

// A tutorial object that points the fog at a registered highlight while it is shown, and opens
// the fog again when it is hidden (a step's objects hide when the step is completed).
class FogHighlighter : public eng::Component {
    ENG_COMPONENT(FogHighlighter)
public:
    eng::Ref<HighlightFog> fog;
    std::string highlightID;

    void OnEnable() override;
    void OnDisable() override;
    void References(eng::ReferenceVisitor& refs) override;
};
