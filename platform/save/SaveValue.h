#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace eng {

// One value in a save file: text, 32-bit integer, double or boolean.
using SaveValue = std::variant<std::string, int32_t, double, bool>;

}  // namespace eng
