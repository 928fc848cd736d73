#pragma once
// What makes Matter flow: planets entering and leaving the rings, as (planet level, ring rate).
// The solar system raises both and is the current source while it is the scene's single
// instance; the ledger follows them.
#include "platform/Event.h"

class IncomeSource {
public:
    virtual ~IncomeSource() = default;

    eng::Event<int, float> PlanetAdded;
    eng::Event<int, float> PlanetRemoved;

    // Null with no source in the scene.
    static IncomeSource* Current() { return current_; }

protected:
    static void SetCurrentSource(IncomeSource* source) { current_ = source; }
    static void ClearCurrentSource(IncomeSource* source) {
        if (current_ == source) current_ = nullptr;
    }

private:
    static inline IncomeSource* current_ = nullptr;
};
