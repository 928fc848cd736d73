#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/save/SaveValue.h"

namespace eng {

// Tag -> value, kept in the order tags were first added so that written files diff nicely.
// Replacing a value keeps the tag's place; removing and re-adding moves it to the end.
class TaggedStore {
public:
    struct Entry {
        std::string tag;
        SaveValue value;
    };
    using const_iterator = std::vector<Entry>::const_iterator;

    bool Has(std::string_view tag) const { return Find(tag) != nullptr; }

    void Set(std::string_view tag, SaveValue value);
    void Set(std::string_view tag, const char* text) { Set(tag, SaveValue(std::string(text))); }
    void Set(std::string_view tag, const std::string& text) { Set(tag, SaveValue(text)); }
    void Set(std::string_view tag, std::string&& text) { Set(tag, SaveValue(std::move(text))); }
    void Set(std::string_view tag, int32_t v) { Set(tag, SaveValue(v)); }
    void Set(std::string_view tag, double v) { Set(tag, SaveValue(v)); }
    void Set(std::string_view tag, bool v) { Set(tag, SaveValue(v)); }

    // The value under `tag` as T (std::string, int32_t, double, float or bool), or `def` when the
    // tag is missing or holds another kind. Integers and doubles convert into each other; a
    // double becomes the nearest integer, and one outside the int32 range (or NaN) gives `def`.
    template <typename T>
    T Get(std::string_view tag, T def) const;
    std::string Get(std::string_view tag, const char* def) const {
        return Get<std::string>(tag, std::string(def));
    }

    // nullptr when missing.
    const SaveValue* Find(std::string_view tag) const;

    bool Remove(std::string_view tag);
    void Clear();
    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    friend bool operator==(const TaggedStore& a, const TaggedStore& b);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index;
};

template <typename T>
T TaggedStore::Get(std::string_view tag, T def) const {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, int32_t> ||
                      std::is_same_v<T, double> || std::is_same_v<T, float> ||
                      std::is_same_v<T, bool>,
                  "TaggedStore::Get reads std::string, int32_t, double, float or bool");
    const SaveValue* v = Find(tag);
    if (v == nullptr) return def;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
        if (const T* p = std::get_if<T>(v)) return *p;
        return def;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (const int32_t* p = std::get_if<int32_t>(v)) return *p;
        if (const double* d = std::get_if<double>(v)) {
            double r = std::nearbyint(*d);
            if (!(r >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
                  r <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
                return def;
            }
            return static_cast<int32_t>(r);
        }
        return def;
    } else {
        if (const double* d = std::get_if<double>(v)) return static_cast<T>(*d);
        if (const int32_t* p = std::get_if<int32_t>(v)) return static_cast<T>(*p);
        return def;
    }
}

}  // namespace eng
