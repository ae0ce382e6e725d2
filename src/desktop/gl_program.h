// Compiling and linking GLSL programs, with the log kept for the error message; streaming
// per-frame data into buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "desktop/gl_api.h"

namespace fw::desktop {

// Returns 0 and fills `error` when a stage fails to compile or the program fails to link.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// Writes `data` to the start of the buffer bound to `target`, first regrowing it to twice the
// size needed (at least `minCapacity` elements) when it is too small, so that steady frames
// only copy. `capacity` counts elements and belongs to that buffer.
template <class T>
void StreamToBuffer(GLenum target, const std::vector<T>& data, size_t& capacity,
                    size_t minCapacity = 0) {
    if (data.size() > capacity) {
        capacity = std::max(data.size() * 2, minCapacity);
        gl::BufferData(target, static_cast<GLsizeiptr>(capacity * sizeof(T)), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
}

}  // namespace fw::desktop
