#pragma once

#include <string>
#include <thread>
#include <vector>

namespace engine {

// Loads the OpenGL library and Mesa's driver (with LLVM, about 20 ms of dynamic loading) on a
// thread of its own while the window system starts up on the main thread, so that the window's
// own loading of them finds them in memory. Only a head start: whatever it cannot load is left
// to the window to load, or to fail on, as it would without it. Keeps them loaded until it is
// destroyed, which must be after the window. Leak-checked builds load nothing ahead.
class GlDriverPreloader {
public:
    GlDriverPreloader();
    ~GlDriverPreloader();
    GlDriverPreloader(const GlDriverPreloader&) = delete;
    GlDriverPreloader& operator=(const GlDriverPreloader&) = delete;

    // Waits for the loading to end; the files it loaded, in order.
    const std::vector<std::string>& Wait();

    // Mesa's driver file for a libGL found in that folder: the first folder of
    // LIBGL_DRIVERS_PATH when set, as Mesa reads it, else the dri folder beside libGL. Debian
    // builds every Mesa driver into one file under many names; swrast_dri.so is one of them.
    static std::string DriverFileFor(const std::string& libGlFolder);

private:
    void Load();

    std::vector<void*> m_Handles;
    std::vector<std::string> m_Loaded;
    std::thread m_Thread;  // last: it starts once the rest exists
};

}  // namespace engine
