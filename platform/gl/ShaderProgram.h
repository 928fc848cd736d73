#pragma once
// A linked GLSL program with cached uniform locations.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/MathUtil.h"

namespace eng::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Sources without the #version line (added here); `fragmentPrefix` (shared helpers) goes
    // before the fragment source. Logs and returns false on errors.
    bool Build(const std::string& name, std::string_view vertex, std::string_view fragment,
               std::string_view fragmentPrefix = {});
    void Use() const;
    unsigned id() const { return program_; }
    bool valid() const { return program_ != 0; }

    int Location(const char* uniform);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, vec2 v);
    void Set(const char* uniform, vec3 v);
    void Set(const char* uniform, vec4 v);
    void Set(const char* uniform, const mat4& m);
    void Set(const char* uniform, const glm::mat3& m);
    void Set3(const char* uniform, const vec3* values, int count);
    void Set4(const char* uniform, const vec4* values, int count);

private:
    unsigned program_ = 0;
    std::string name_;
    std::unordered_map<const char*, int> locations_;
};

}  // namespace eng::gl
