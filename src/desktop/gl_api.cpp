// Storage and loading of the OpenGL entry points listed in gl_api.h.
#include "desktop/gl_api.h"

namespace fw::desktop::gl {

#define FW_GL_DEFINE(name) decltype(&::gl##name) name = nullptr;
FW_GL_FUNCTIONS(FW_GL_DEFINE)
#undef FW_GL_DEFINE

bool Load(void* (*getProc)(const char*), const char*& missing) {
    missing = nullptr;
#define FW_GL_LOAD(name)                                          \
    name = reinterpret_cast<decltype(name)>(getProc("gl" #name)); \
    if (name == nullptr && missing == nullptr) missing = "gl" #name;
    FW_GL_FUNCTIONS(FW_GL_LOAD)
#undef FW_GL_LOAD
    return missing == nullptr;
}

}  // namespace fw::desktop::gl
