// Storage and loading of the OpenGL entry points listed in gl_api.h.
#include "desktop/gl_api.h"

#include <cstring>
#include <initializer_list>

namespace fw::desktop::gl {

// Gives each listed name a pointer typed after its header prototype, null until Load fills it.
#define FW_GL_DEFINE(name) decltype(&::gl##name) name = nullptr;
FW_GL_FUNCTIONS(FW_GL_DEFINE)
#undef FW_GL_DEFINE

bool Load(void* (*getProc)(const char*), const char*& missing) {
    missing = nullptr;
#define FW_GL_LOAD(name)                                          \
    name = reinterpret_cast<decltype(name)>(getProc("gl" #name)); \
    if (name == nullptr && missing == nullptr) missing = "gl" #name;
    // A miss does not stop the walk: each pointer is still assigned, and the second null test
    // keeps the first missing name.
    FW_GL_FUNCTIONS(FW_GL_LOAD)
#undef FW_GL_LOAD
    return missing == nullptr;
}

bool SoftwareRenderer(void* (*getProc)(const char*)) {
    const auto getString = reinterpret_cast<decltype(&::glGetString)>(getProc("glGetString"));
    if (getString == nullptr) return false;
    const auto* renderer = reinterpret_cast<const char*>(getString(GL_RENDERER));
    // glGetString returns null when it fails, for example without a current context; that counts
    // as not software.
    if (renderer == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (std::strstr(renderer, name) != nullptr) return true;
    }
    return false;
}

}  // namespace fw::desktop::gl
