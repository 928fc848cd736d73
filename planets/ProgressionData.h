#pragma once
#include <vector>

#include "planets/SpinnerData.h"
#include "platform/Component.h"

class PlanetBehaviour;

// The planets in level order (index = level) and the spinner stages. Lives on a scene object;
// enabling it makes it the planets' shared progression and stamps each template's level.
class ProgressionData : public eng::Component {
    ENG_COMPONENT(ProgressionData)
public:
    // Planet templates (components on inert template objects), lightest first.
    std::vector<PlanetBehaviour*> progression;
    std::vector<SpinnerData> spinnerProgression;

    // i must be a valid level; callers never ask beyond the last one.
    PlanetBehaviour* GetObjectForLevel(int i) const;
    int GetNumberOfLevels() const;
    // The first template whose mass 5 x 2^level is at least requiredMass, or null.
    PlanetBehaviour* GetObjectForMass(double requiredMass) const;
    const SpinnerData& GetSpinnerForLevel(int i) const;
    int GetNumberOfSpinnerLevels() const;

    void OnEnable() override;
    void OnDestroy() override;
};
