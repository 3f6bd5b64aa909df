#include "engine/platform/gl/GlFunctions.h"

#include <SDL.h>

#include <string_view>

namespace engine {

std::optional<std::string_view> LoadGlFunctions() {
#define FLIPDUEL_GL_LOAD(type, name)                             \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (name == nullptr) return #name;
    FLIPDUEL_GL_FUNCTIONS(FLIPDUEL_GL_LOAD)
#undef FLIPDUEL_GL_LOAD
    return std::nullopt;
}

bool IsDesktopGl() {
    // OpenGL ES names itself at the start of its version string; desktop GL never does.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version == nullptr || !std::string_view(version).starts_with("OpenGL ES");
}

bool HasTextureSwizzle() {
    // WebGL names itself in the version string it hands through ("OpenGL ES 3.0 (WebGL 2.0 ...)").
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version == nullptr || std::string_view(version).find("WebGL") == std::string_view::npos;
}

}  // namespace engine
