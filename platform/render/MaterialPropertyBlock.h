#pragma once
// Per-renderer overrides of material properties (for example a colour per object) that leave
// the shared material untouched.
#include <map>
#include <string>
#include <string_view>

#include "platform/MathUtil.h"

namespace eng {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, vec4 c) { colors_[name] = c; }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    void SetVector(const std::string& name, vec4 v) { vectors_[name] = v; }
    bool GetColor(std::string_view name, vec4& out) const;
    bool GetFloat(std::string_view name, float& out) const;
    bool GetVector(std::string_view name, vec4& out) const;
    // The main colour override ("_Color" or "_BaseColor"), if any.
    bool GetMainColor(vec4& out) const;
    void Clear();
    bool isEmpty() const { return colors_.empty() && floats_.empty() && vectors_.empty(); }

    const std::map<std::string, vec4, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, vec4, std::less<>>& vectors() const { return vectors_; }

private:
    std::map<std::string, vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, vec4, std::less<>> vectors_;
};

}  // namespace eng
