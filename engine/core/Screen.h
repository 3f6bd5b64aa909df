#pragma once

#include <cstdint>

#include "engine/core/Rect.h"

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

// The display: resolution in pixels, the safe area clear of cut-outs (origin bottom-left),
// orientation and pixel density. Set by the backend, or by a test. What is laid out over the
// screen compares resolutionVersion() with the one it laid itself out for, so the screen needs to
// know nothing of it.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Screen() = delete;

    [[nodiscard]] static int width() noexcept { return s_Width; }
    [[nodiscard]] static int height() noexcept { return s_Height; }
    [[nodiscard]] static Rect safeArea() noexcept { return s_SafeArea; }
    [[nodiscard]] static DeviceOrientation orientation() noexcept { return s_Orientation; }
    // Dots per inch; 0 when unknown.
    [[nodiscard]] static float dpi() noexcept { return s_Dpi; }
    // Changes whenever SetResolution (or Reset) runs.
    [[nodiscard]] static std::uint64_t resolutionVersion() noexcept { return s_ResolutionVersion; }

    // Both sizes must be positive (std::invalid_argument otherwise). The safe area becomes the
    // whole screen; set it afterwards for a screen with cut-outs.
    static void SetResolution(int width, int height);
    // Clipped to the screen: a platform never reports a safe area beyond the display.
    static void SetSafeArea(const Rect& area);
    static void SetOrientation(DeviceOrientation orientation) noexcept { s_Orientation = orientation; }
    static void SetDpi(float dpi) noexcept { s_Dpi = dpi < 0.0f ? 0.0f : dpi; }

    // Default resolution, full safe area, unknown orientation and density.
    static void Reset();

private:
    static inline int s_Width = kDefaultWidth;
    static inline int s_Height = kDefaultHeight;
    static inline Rect s_SafeArea{0.0f, 0.0f, static_cast<float>(kDefaultWidth),
                                  static_cast<float>(kDefaultHeight)};
    static inline DeviceOrientation s_Orientation = DeviceOrientation::Unknown;
    static inline float s_Dpi = 0.0f;
    static inline std::uint64_t s_ResolutionVersion = 0;
};

}  // namespace engine
