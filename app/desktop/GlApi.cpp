/*
 * Defines the function pointers and fills them through SDL. Load needs a current context and must
 * succeed before the pointers are called; it stops at the first missing name, leaving the pointers
 * after it unfilled.
 */
#include "app/desktop/GlApi.h"

#include <SDL2/SDL.h>

namespace gl {

#define HELIX_GL_DEFINE(name) decltype(&::gl##name) name = nullptr;
HELIX_GL_FUNCTIONS(HELIX_GL_DEFINE)
#undef HELIX_GL_DEFINE

bool Load(std::string& missing) {
#define HELIX_GL_LOAD(name)                                                            \
    name = reinterpret_cast<decltype(&::gl##name)>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                                       \
        missing = "gl" #name;                                                          \
        return false;                                                                  \
    }
    HELIX_GL_FUNCTIONS(HELIX_GL_LOAD)
#undef HELIX_GL_LOAD
    return true;
}

}  // namespace gl
