// The OpenGL entry points the renderer uses, fetched at run time from the context's loader.
// Keeping the list here makes it the one place to check that we stay within OpenGL ES 3.0.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

namespace fw::desktop::gl {

// clang-format off
#define FW_GL_FUNCTIONS(X) \
    X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindFramebuffer)          \
    X(BindTexture) X(BindVertexArray) X(BlendFuncSeparate) X(BufferData)       \
    X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor)          \
    X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace)              \
    X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteProgram) X(DeleteShader)    \
    X(DeleteTextures) X(DeleteVertexArrays) X(DepthFunc) X(DepthMask)          \
    X(Disable) X(DrawBuffers) X(DrawElements) X(DrawElementsInstanced)         \
    X(Enable) X(EnableVertexAttribArray) X(FramebufferTexture2D) X(FrontFace)  \
    X(GenBuffers) X(GenFramebuffers) X(GenTextures) X(GenVertexArrays)         \
    X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv)    \
    X(GetString) X(GetUniformLocation) X(LinkProgram) X(PixelStorei)           \
    X(PolygonOffset) X(ReadBuffer) X(ReadPixels) X(ShaderSource)               \
    X(TexImage2D) X(TexParameteri) X(Uniform1f) X(Uniform1i)                   \
    X(Uniform2fv) X(Uniform3fv) X(Uniform4fv) X(UniformMatrix4fv)              \
    X(UseProgram) X(VertexAttribDivisor) X(VertexAttribPointer) X(Viewport)   \
    X(FenceSync) X(ClientWaitSync) X(DeleteSync)
// clang-format on

#define FW_GL_DECLARE(name) extern decltype(&::gl##name) name;
FW_GL_FUNCTIONS(FW_GL_DECLARE)
#undef FW_GL_DECLARE

// Fills every entry point through `getProc` (e.g. SDL_GL_GetProcAddress). On failure `missing`
// names the first one that could not be found.
bool Load(void* (*getProc)(const char*), const char*& missing);

// Whether the current context rasterises on the CPU (Mesa's llvmpipe or softpipe, SwiftShader),
// asked through `getProc` so it works before Load.
bool SoftwareRenderer(void* (*getProc)(const char*));

}  // namespace fw::desktop::gl
