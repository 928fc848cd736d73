/*
 * Splits saved list texts into views and turns the pieces into checked numbers. Split feeds
 * Fields, while Whole and the Amount overloads for text parse a piece first and then test its
 * range. The number readers write their result only on success, so a caller's default survives a
 * bad entry. Text does the same for a whole tagged value.
 */
#include "core/SavedText.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/save/NumberText.h"

namespace saved {

// Empty text still gives one empty part, and a trailing separator gives an empty last one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool Fields(std::string_view entry, char separator, std::size_t count,
            std::vector<std::string_view>& out) {
    // The list is overwritten even when the count is wrong: "a,1,2" asked for 2 fields leaves 3
    // parts and returns false.
    out = Split(entry, separator);
    return out.size() == count;
}

bool Whole(std::string_view text, int lo, int hi, int& out) {
    int value = 0;
    if (!eng::ParseInt(text, value) || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool Amount(double value, double& out, double min) {
    // NaN compares false with everything, so the finite test has to catch it. The separate zero
    // test holds even when min is negative.
    if (!std::isfinite(value) || value < min || value < 0.0) return false;
    // Adding zero turns minus zero into zero, so it is never written back as "-0".
    out = value + 0.0;
    return true;
}

bool Amount(std::string_view text, double& out, double min) {
    double value = 0.0;
    return eng::ParseDouble(text, value) && Amount(value, out, min);
}

bool Amount(std::string_view text, float& out, float min) {
    float value = 0.0f;
    if (!eng::ParseFloat(text, value) || !std::isfinite(value) || value < min || value < 0.0f)
        return false;
    out = value + 0.0f;
    return true;
}

bool Text(const LoadDataWrapper& data, const std::string& tag, std::string& out) {
    const eng::SaveValue* value = data.data().Find(tag);
    if (!value) return false;
    if (const std::string* text = std::get_if<std::string>(value)) {
        out = *text;
        return true;
    }
    eng::Log::Warning("Saved " + tag + " is not a text; its value was not used.");
    return false;
}

void LogBadValue(std::string_view tag, std::string_view value, std::string_view fallback) {
    eng::Log::Warning("Saved " + std::string(tag) + " value \"" + std::string(value) +
                      "\" is not valid; " + std::string(fallback) + ".");
}

}  // namespace saved
