/*
 * Serves planet templates and spinner stages by index from two lists. Enabling it publishes it
 * through a PlanetBehaviour static, which is where other code such as the unlock display finds it.
 */
#include "planets/ProgressionData.h"

#include <cstddef>

#include "planets/PlanetBehaviour.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"

void ProgressionData::OnEnable() {
    PlanetBehaviour::PlanetProgressionData = this;
    // The list order is the game's order: a template's level is its place in the list.
    for (std::size_t i = 0; i < progression.size(); ++i)
        if (progression[i]) progression[i]->PlanetLevel = static_cast<int>(i);
}

void ProgressionData::OnDestroy() {
    // Clears the static only if it still points here, so destroying an older progression leaves a
    // newer one in place.
    if (PlanetBehaviour::PlanetProgressionData == this)
        PlanetBehaviour::PlanetProgressionData = nullptr;
}

PlanetBehaviour* ProgressionData::GetObjectForLevel(int i) const {
    if (i < 0 || i >= GetNumberOfLevels()) {
        eng::Log::Error("No planet of level " + eng::FormatInt(i));
        return nullptr;
    }
    // A valid index can still give null, because list entries may be empty.
    return progression[static_cast<std::size_t>(i)];
}

int ProgressionData::GetNumberOfLevels() const {
    return static_cast<int>(progression.size());
}

// Scans upwards, so the list must run from lightest to heaviest. With masses 5, 10 and 20, a
// request for 12 returns entry 2.
PlanetBehaviour* ProgressionData::GetObjectForMass(double requiredMass) const {
    for (std::size_t i = 0; i < progression.size(); ++i)
        if (PlanetBehaviour::MassForLevel(static_cast<int>(i)) >= requiredMass)
            return progression[i];
    return nullptr;
}

const SpinnerData& ProgressionData::GetSpinnerForLevel(int i) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const SpinnerData none;
    if (i < 0 || i >= GetNumberOfSpinnerLevels()) {
        eng::Log::Error("No spinner stage " + eng::FormatInt(i));
        return none;
    }
    return spinnerProgression[static_cast<std::size_t>(i)];
}

int ProgressionData::GetNumberOfSpinnerLevels() const {
    return static_cast<int>(spinnerProgression.size());
}
