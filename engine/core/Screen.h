#pragma once

#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/World.h"

namespace engine {

// How the device is held, as the platform reports it; 0 when it cannot tell (desktops, X11).
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// The current world's display: resolution in pixels, the safe area clear of cut-outs (origin
// bottom-left), orientation and pixel density. Set by the backend, or by a test. What is laid out
// over the screen compares resolutionVersion() with the one it laid itself out for, so the screen
// needs to know nothing of it.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Screen() = delete;

    [[nodiscard]] static int width() noexcept { return Now().width; }
    [[nodiscard]] static int height() noexcept { return Now().height; }
    [[nodiscard]] static Rect safeArea() noexcept { return Now().safeArea; }
    [[nodiscard]] static DeviceOrientation orientation() noexcept { return Now().orientation; }
    // Dots per inch; 0 when unknown.
    [[nodiscard]] static float dpi() noexcept { return Now().dpi; }
    // Changes whenever SetResolution (or Reset) runs.
    [[nodiscard]] static std::uint64_t resolutionVersion() noexcept { return Now().resolutionVersion; }

    // Both sizes must be positive (std::invalid_argument otherwise). The safe area becomes the
    // whole screen; set it afterwards for a screen with cut-outs.
    static void SetResolution(int width, int height);
    // Clipped to the screen: a platform never reports a safe area beyond the display.
    static void SetSafeArea(const Rect& area);
    static void SetOrientation(DeviceOrientation orientation) noexcept { Now().orientation = orientation; }
    static void SetDpi(float dpi) noexcept { Now().dpi = dpi < 0.0f ? 0.0f : dpi; }

    // Default resolution, full safe area, unknown orientation and density.
    static void Reset();

private:
    struct State {
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        Rect safeArea{0.0f, 0.0f, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
        DeviceOrientation orientation = DeviceOrientation::Unknown;
        float dpi = 0.0f;
        std::uint64_t resolutionVersion = 0;
    };
    [[nodiscard]] static State& Now() noexcept { return World::Current().Get<State>(); }
};

}  // namespace engine
