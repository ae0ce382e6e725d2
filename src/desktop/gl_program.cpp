// Shader compilation with readable errors.
#include "desktop/gl_program.h"

namespace fw::desktop {
namespace {

// Returns the shader, which the caller must delete, or 0 after deleting it here. GL gives no valid
// shader the name 0, so callers can test for it.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = gl::CreateShader(stage);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // Holds 2047 characters and the terminator; GL cuts a longer log to fit.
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
        // The vertex shader is not yet attached to a program, so it would leak here without this.
        gl::DeleteShader(vs);
        return 0;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // Deleting an attached shader only flags it; GL frees it once the program goes.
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
