#pragma once
// The one place that picks the GL entry points: desktop OpenGL 3.3 core through libepoxy, or
// OpenGL ES 3 (WebGL 2 in a browser). The painters include this and nothing else of GL.
#if defined(__EMSCRIPTEN__) || defined(PELLION_GLES)
#include <GLES3/gl3.h>
#define PELLION_GL_ES 1
#else
#include <epoxy/gl.h>
#define PELLION_GL_ES 0
#endif

namespace eng::gl {

// First lines of every shader. ES needs default precisions; highp everywhere keeps the
// pictures the same as the desktop's (the sky and orbit maths run out of mediump range).
#if PELLION_GL_ES
inline constexpr const char* kShaderPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp samplerCube;\n";
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
#endif

}  // namespace eng::gl
