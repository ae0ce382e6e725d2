// Compiling and linking GLSL programs, with the log kept for the error message.
#pragma once

#include <string>

#include "desktop/gl_api.h"

namespace fw::desktop {

// Returns 0 and fills `error` when a stage fails to compile or the program fails to link.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace fw::desktop
