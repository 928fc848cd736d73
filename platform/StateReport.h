#pragma once
// Components that have something to say in the headless `state` answer implement this; the
// protocol collects every implementer of the active scene in scene order.
#include <nlohmann/json.hpp>

namespace eng {

class IStateReporter {
public:
    virtual ~IStateReporter() = default;
    virtual void ReportState(nlohmann::json& state) const = 0;
};

}  // namespace eng
