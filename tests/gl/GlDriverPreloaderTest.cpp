/*
 * Checks which OpenGL driver file the preloader picks and what it reports as loaded. The choice
 * depends on environment variables, so each test pins those it relies on through a scope object
 * that restores them afterwards. Wait returns the list of loaded libraries, libGL first and then
 * the driver, and an empty list when libGL could not be loaded.
 */
#include "engine/platform/GlDriverPreloader.h"
#include "engine/platform/LeakCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using engine::GlDriverPreloader;

// Sets an environment variable for the scope, or unsets it, and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // or unsetenv that follows.
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_Old) {
            setenv(m_Name, m_Old->c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST(GlDriverPreloaderTest, TheDriverIsLookedForWhereMesaLooks) {
    struct Case {
        const char* driversPath;
        const char* expected;
    };
    // Unset and empty both lead to the dri folder beside the library; with a colon-separated list
    // the first folder is taken.
    const Case cases[] = {
        {nullptr, "/usr/lib/gl/dri/swrast_dri.so"},
        {"", "/usr/lib/gl/dri/swrast_dri.so"},
        {"/opt/mesa/dri", "/opt/mesa/dri/swrast_dri.so"},
        {"/opt/mesa/dri:/usr/lib/dri", "/opt/mesa/dri/swrast_dri.so"},
    };
    for (const Case& c : cases) {
        const ScopedEnv env("LIBGL_DRIVERS_PATH", c.driversPath);
        EXPECT_EQ(GlDriverPreloader::DriverFileFor("/usr/lib/gl"), c.expected)
            << (c.driversPath != nullptr ? c.driversPath : "(unset)");
    }
}

TEST(GlDriverPreloaderTest, LoadsLibGlAndTheDriverBesideIt) {
    // Settings from the caller's environment could change which files are loaded, so both
    // variables are unset for this test.
    const ScopedEnv gl("SDL_VIDEO_GL_DRIVER", nullptr);
    const ScopedEnv drivers("LIBGL_DRIVERS_PATH", nullptr);
    if (engine::kLeakChecked) GTEST_SKIP() << "leak-checked builds load nothing ahead";
    GlDriverPreloader preloader;
    const std::vector<std::string>& loaded = preloader.Wait();
    if (loaded.empty()) GTEST_SKIP() << "no libGL.so.1 on this machine";
    EXPECT_EQ(loaded.front(), "libGL.so.1");
    ASSERT_EQ(loaded.size(), 2u) << "no Mesa driver beside libGL";
    EXPECT_TRUE(loaded[1].ends_with("/dri/swrast_dri.so")) << loaded[1];
    EXPECT_TRUE(std::filesystem::exists(loaded[1])) << loaded[1];
}

TEST(GlDriverPreloaderTest, WhatItCannotLoadIsLeftToTheWindow) {
    // A library name that cannot be found makes the load fail on every machine, whatever drivers
    // it has.
    const ScopedEnv gl("SDL_VIDEO_GL_DRIVER", "libflipduel-no-such-gl.so.1");
    GlDriverPreloader preloader;
    EXPECT_TRUE(preloader.Wait().empty());
    EXPECT_TRUE(preloader.Wait().empty()) << "a second wait returns the same";
}

}  // namespace
