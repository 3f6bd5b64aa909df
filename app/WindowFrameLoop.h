#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SettingScreenProbe.h"
#include "engine/core/FramePacer.h"

namespace engine {
class GlRenderer;
class SdlWindowBackend;
}  // namespace engine

namespace app {

class AudioDevice;
class KeyScreenRecorder;
class Session;

// The window's frame loop: the pacing and the drawing of a started Session, whose Step() runs
// every tick. Runs fixed ticks as real time asks and draws the last of each batch; a batch never
// runs past the session's tick limit or a timed screenshot's tick, so those ticks are always
// drawn. Ends when the window closes or the session stops (with --exit-when-interactive right
// after the first interactive frame is shown). With a key-screen recorder the ticks run back to
// back and only its moments are drawn; the run ends once it has them all.
class WindowFrameLoop {
public:
    // What the loop drives; all of it outlives the loop.
    struct Parts {
        engine::SdlWindowBackend& window;
        engine::GlRenderer& renderer;
        AudioDevice& audio;
        Session& session;
        KeyScreenRecorder* recorder = nullptr;
    };

    WindowFrameLoop(const CommandLine& options, const Parts& parts, std::ostream& out, std::ostream& err);

    // Returns the session's exit code, or 1 when it has none and a picture cannot be written.
    [[nodiscard]] int Run();

private:
    using Clock = std::chrono::steady_clock;

    // Adds the ticks real time asks for; false, after sleeping until the next one, when none is due.
    [[nodiscard]] bool Pace();
    // Runs the due ticks, drawing the last one.
    void RunBatchOfTicks();
    // The key-screen recorder's picture and rectangles, when this frame is one of its moments.
    void SaveKeyScreenIfDue();
    [[nodiscard]] bool Finished() const;
    // Ends the start-up, drawing its first frame, once the game takes input (or gives up waiting).
    void DrawIfDue(bool finished);
    void SaveDueScreenshots();
    // Shows what was drawn since the last swap.
    void Present();
    // Draws the state as it is now, whether or not the last tick drew.
    void DrawNow();
    void SaveScreenshot(const std::string& file);
    // The window's account of the run and its end-of-run pictures; false when one is not written.
    [[nodiscard]] bool Report();

    const CommandLine& m_Options;
    Parts m_Parts;
    std::ostream& m_Out;
    std::ostream& m_Err;

    engine::FramePacer m_Pacer;
    SettingScreenProbe m_Probe;
    std::vector<CommandLine::TimedScreenshot> m_Timed;  // by tick
    std::size_t m_NextTimed = 0;
    int m_Due = 1;  // ticks to run in this frame's batch
    std::int64_t m_Draws = 0;
    bool m_Starting = true;
    bool m_Interactive = false;
    bool m_DrawnSinceSwap = false;
    bool m_Saved = true;  // every picture asked for was written
    Clock::time_point m_Start;
    Clock::time_point m_Last;  // when the pacer last advanced
};

}  // namespace app
