#pragma once
// Lifts a subtree above the rest of its canvas: it is drawn, and takes the pointer, after
// everything else the canvas holds. Among several, the one enabled last is on top. A panel
// with a full-screen backdrop so lifted covers and blocks everything of its canvas behind it.
#include <cstdint>

#include "platform/Component.h"

namespace eng {

class DrawOnTop final : public Component {
    ENG_COMPONENT(DrawOnTop)
public:
    // Higher is drawn later; set from one rising count each time the object is enabled.
    std::uint64_t order() const { return order_; }

    void OnEnable() override;

private:
    std::uint64_t order_ = 0;
};

}  // namespace eng
