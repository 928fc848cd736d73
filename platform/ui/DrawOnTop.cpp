/*
 * Stamps an object with the next process-wide count when enabled.
 */
#include "platform/ui/DrawOnTop.h"

#include <atomic>

namespace eng {

void DrawOnTop::OnEnable() {
    static std::atomic<std::uint64_t> shown{0};
    order_ = ++shown;
}

}  // namespace eng
