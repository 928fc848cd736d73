#pragma once
// A map by name that a string_view (or a literal) finds without building a std::string.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>>;

}  // namespace eng
