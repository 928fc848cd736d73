/*
 * Compiles, links and drives one GLSL program. Build joins the shared preamble, an optional
 * fragment prefix and each source, and swaps the new program in only after it has linked. Callers
 * then call Use before the Set methods, which write to whichever program is current, through
 * locations that Location looks up once and remembers. All of it, the destructor of a built
 * program included, needs a current GL context.
 */
#include "platform/gl/ShaderProgram.h"

#include "platform/gl/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"

namespace eng::gl {

namespace {
GLuint Compile(GLenum type, std::string_view prefix, std::string_view body,
               const std::string& name) {
    // The preamble comes first because GLSL allows nothing but comments and blank space ahead of
    // #version.
    std::string src = kShaderPreamble;
    src.append(prefix);
    src.append(body);
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " failed to compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, std::string_view vertex,
                          std::string_view fragment, std::string_view fragmentPrefix) {
    name_ = name;
    GLuint vs = Compile(GL_VERTEX_SHADER, {}, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentPrefix, fragment, name);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader " + name + " failed to link: " + log);
        glDeleteProgram(p);
        return false;
    }
    // Reached only after a good link, so a failed rebuild keeps the earlier program usable.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // Locations belong to one linked program and may differ in the next.
    locations_.clear();
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

// Keyed by the literal's address: callers pass string literals, so lookups stay cheap.
int ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, uniform);
    // A uniform the linker dropped gives -1, which is remembered too; glUniform calls ignore it.
    locations_.emplace(uniform, loc);
    return loc;
}

void ShaderProgram::Set(const char* u, float v) {
    glUniform1f(Location(u), v);
}
void ShaderProgram::Set(const char* u, int v) {
    glUniform1i(Location(u), v);
}
void ShaderProgram::Set(const char* u, vec2 v) {
    glUniform2f(Location(u), v.x, v.y);
}
void ShaderProgram::Set(const char* u, vec3 v) {
    glUniform3f(Location(u), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* u, vec4 v) {
    glUniform4f(Location(u), v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(const char* u, const mat4& m) {
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(const char* u, const glm::mat3& m) {
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
// Reads vec3 as three packed floats; n counts vectors, not floats.
void ShaderProgram::Set3(const char* u, const vec3* v, int n) {
    glUniform3fv(Location(u), n, reinterpret_cast<const float*>(v));
}
void ShaderProgram::Set4(const char* u, const vec4* v, int n) {
    glUniform4fv(Location(u), n, reinterpret_cast<const float*>(v));
}

}  // namespace eng::gl
