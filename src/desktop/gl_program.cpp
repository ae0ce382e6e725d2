// Shader compilation with readable errors.
#include "desktop/gl_program.h"

#include <cstring>

namespace fw::desktop {
namespace {

// Turns a pair of desktop GLSL sources into one linked program for the current context.
// BuildProgram sends each stage through Compile, which first has ForContext swap the version line
// on an ES context. A failure at any step deletes the objects made so far, leaves the driver's log
// in `error` and returns 0. The context must be current and the gl entry points loaded before any
// of this runs.
constexpr const char* kDesktopVersion = "#version 330 core\n";
// WebGL 2 and other OpenGL ES 3 contexts: the same shaders under the ES version line, with the
// default precisions that ES leaves open.
constexpr const char* kEsPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DShadow;\n";

bool EsContext() {
    const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    return version != nullptr && std::strstr(version, "OpenGL ES") != nullptr;
}

std::string ForContext(const char* source) {
    const size_t n = std::strlen(kDesktopVersion);
    // Only a source that starts with exactly this line, newline included, is rewritten; anything
    // else reaches the compiler as it is.
    if (!EsContext() || std::strncmp(source, kDesktopVersion, n) != 0) return source;
    return std::string(kEsPreamble) + (source + n);
}

GLuint Compile(GLenum stage, const char* desktopSource, std::string& error) {
    const std::string text = ForContext(desktopSource);
    const char* source = text.c_str();
    const GLuint shader = gl::CreateShader(stage);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // A longer log is cut to 2047 characters and the terminator.
    char log[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        gl::DeleteShader(vs);
        return 0;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // Deleting an attached shader only marks it: it lives until the program goes, so linked
    // programs own their stages.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[2048] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    gl::DeleteProgram(program);
    return 0;
}

}  // namespace fw::desktop
