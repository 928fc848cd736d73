/*
 * Stores the fill amount, testing for NaN separately because ordered comparisons with it are
 * false.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace eng {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

}  // namespace eng
