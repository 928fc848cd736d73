#include "core/ProcessStatics.h"

#include <vector>

namespace {
// Filled while statics are initialised, so it must exist before the first registration.
std::vector<ProcessStatics::Reset>& Resets() {
    static std::vector<ProcessStatics::Reset> resets;
    return resets;
}
}  // namespace

bool ProcessStatics::Register(Reset reset) {
    Resets().push_back(reset);
    return true;
}

void ProcessStatics::ResetAll() {
    for (Reset reset : Resets())
        reset();
}
