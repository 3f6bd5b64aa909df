#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

#include "app/CommandLine.h"
#include "app/SettingScreenProbe.h"
#include "engine/core/FramePacer.h"

namespace engine {
class GlRenderer;
class SdlWindowBackend;
}  // namespace engine

namespace app {

class Session;

// The browser's frame loop. A page cannot block in a loop of its own: the browser calls Frame()
// once an animation frame (requestAnimationFrame), and each call runs the session's ticks that
// real time asks for (the window loop's FramePacer), drawing the last of them. Start-up runs as
// in the window, its ticks back to back and undrawn until the setting screen takes input. The run
// ends when the session stops (the requested ticks or matches, --exit-when-interactive); the page
// then keeps showing the last frame.
class BrowserFrameLoop {
public:
    // What the loop drives; all of it outlives the loop.
    struct Parts {
        engine::SdlWindowBackend& window;
        engine::GlRenderer& renderer;
        Session& session;
    };

    BrowserFrameLoop(const CommandLine& options, const Parts& parts, std::ostream& out);

    // One animation frame. False once the run has ended (then exitCode() tells how).
    [[nodiscard]] bool Frame();
    // The session's exit code, once the run has ended.
    [[nodiscard]] int exitCode() const noexcept { return m_ExitCode; }

private:
    using Clock = std::chrono::steady_clock;

    // The ticks this frame runs: every one while starting, else as many as real time asks for.
    [[nodiscard]] int DueTicks();
    void Finish();

    const CommandLine& m_Options;
    Parts m_Parts;
    std::ostream& m_Out;

    engine::FramePacer m_Pacer;
    SettingScreenProbe m_Probe;
    std::int64_t m_Draws = 0;
    bool m_Starting = true;
    bool m_Ended = false;
    int m_ExitCode = 0;
    Clock::time_point m_Start;
    Clock::time_point m_Last;  // when the pacer last advanced
};

}  // namespace app
