#include "GlTestWindow.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/platform/gl/GlFunctions.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace gl_testing {

namespace {

// LeakSanitizer names a leak's library only while it is loaded, and closing the window unloads
// the GL driver; so that the suppressions for Mesa's own leaks can match, every library loaded
// by then stays loaded until the end.
void KeepLoadedLibrariesForLeakReports() {
#if defined(FLIPDUEL_ADDRESS_SANITIZER)
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path == std::string::npos || line.find(".so", path) == std::string::npos) continue;
        (void)dlopen(line.c_str() + path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

std::unique_ptr<engine::SdlWindowBackend>& Slot() {
    static std::unique_ptr<engine::SdlWindowBackend> window;
    return window;
}

// Opens the window before the first test and closes it, with SDL, after the last.
class WindowEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        try {
            Slot() = std::make_unique<engine::SdlWindowBackend>(engine::SdlWindowBackend::Options{
                .title = "flipduel GL tests", .preferGles = std::getenv("FLIPDUEL_GLES") != nullptr});
        } catch (const std::runtime_error& e) {
            std::cerr << "no window, the GL tests skip: " << e.what() << "\n";
        }
        KeepLoadedLibrariesForLeakReports();
    }
    void TearDown() override { Slot().reset(); }
};

}  // namespace

engine::SdlWindowBackend* Window() {
    return Slot().get();
}

std::array<int, 4> Pixel(int x, int y) {
    using namespace engine::gl_api;
    std::array<std::uint8_t, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace gl_testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // gtest takes ownership of the environment.
    ::testing::AddGlobalTestEnvironment(std::make_unique<gl_testing::WindowEnvironment>().release());
    return RUN_ALL_TESTS();
}
