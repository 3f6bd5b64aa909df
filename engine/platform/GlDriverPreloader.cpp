#include "engine/platform/GlDriverPreloader.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "engine/platform/LeakCheck.h"

namespace engine {

// Not in leak-checked builds: with libGL and the driver loaded on a thread that then ends,
// LeakSanitizer's own exit scan crashed ("Tracer caught signal 11") whenever a few windowed runs
// went at once. It is only a head start.
GlDriverPreloader::GlDriverPreloader() {
    if (!kLeakChecked) m_Thread = std::thread([this] { Load(); });
}

GlDriverPreloader::~GlDriverPreloader() {
    Wait();
    for (auto it = m_Handles.rbegin(); it != m_Handles.rend(); ++it) dlclose(*it);
}

const std::vector<std::string>& GlDriverPreloader::Wait() {
    if (m_Thread.joinable()) m_Thread.join();
    return m_Loaded;
}

std::string GlDriverPreloader::DriverFileFor(const std::string& libGlFolder) {
    const char* paths = std::getenv("LIBGL_DRIVERS_PATH");
    if (paths != nullptr && *paths != '\0') {
        const std::string_view all(paths);
        return std::string(all.substr(0, all.find(':'))) + "/swrast_dri.so";
    }
    return libGlFolder + "/dri/swrast_dri.so";
}

void GlDriverPreloader::Load() {
    // The flags the loaders use themselves (SDL for libGL, Mesa for its driver), so that their
    // own dlopen finds the object as it wants it and has nothing left to do.
    const char* sdlChoice = std::getenv("SDL_VIDEO_GL_DRIVER");
    const std::string libGl = sdlChoice != nullptr && *sdlChoice != '\0' ? sdlChoice : "libGL.so.1";
    void* gl = dlopen(libGl.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (gl == nullptr) return;
    m_Handles.push_back(gl);
    m_Loaded.push_back(libGl);
    char folder[PATH_MAX] = {};
    if (dlinfo(gl, RTLD_DI_ORIGIN, folder) != 0) return;
    const std::string driver = DriverFileFor(folder);
    if (void* handle = dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        m_Handles.push_back(handle);
        m_Loaded.push_back(driver);
    }
}

}  // namespace engine
