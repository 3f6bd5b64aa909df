#pragma once

#include <string>

namespace content {
class ParameterTuning;
}

namespace engine {
class GlRenderer;
class Runtime;
class SdlWindowBackend;
}  // namespace engine

namespace app {

// What the window run asks of the designer's tuning panel. A player's package is built without
// the panel (FLIPDUEL_TUNING_PANEL=OFF), and there AbsentTuningPanel answers in its place.
class WindowPanel {
public:
    WindowPanel() = default;
    WindowPanel(const WindowPanel&) = delete;
    WindowPanel& operator=(const WindowPanel&) = delete;
    virtual ~WindowPanel() = default;

    virtual void SetOpen(bool open) = 0;
    // Shows a line over the game for a few seconds (what a key did).
    virtual void ShowNotice(std::string text) = 0;
};

// Adds this build's panel to the runtime, over the window; the runtime owns it. The build links
// one of the two definitions (TuningPanel.cpp or AbsentTuningPanel.cpp).
WindowPanel& AddWindowPanel(engine::Runtime& runtime, engine::SdlWindowBackend& window, engine::GlRenderer& renderer,
                            content::ParameterTuning& tuning);

}  // namespace app
