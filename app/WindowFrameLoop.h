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
class Runtime;
class SdlWindowBackend;
}  // namespace engine
namespace game {
class GameTemporaryParam;
}

namespace app {

class AudioDevice;
class AutoplayBot;
class KeyScreenRecorder;
class MatchReporter;
class ReplaySession;

// The window's frame loop. Runs fixed ticks as real time asks and draws the last of each batch; a
// batch never runs past the requested tick count or a timed screenshot's tick, so those ticks are
// always drawn. Ends when the window closes, after the requested ticks or matches, or with
// --exit-when-interactive right after the first interactive frame is shown. With a key-screen
// recorder the ticks run back to back and only its moments are drawn; the run ends once it has
// them all.
class WindowFrameLoop {
public:
    // What the loop drives; all of it outlives the loop.
    struct Parts {
        engine::SdlWindowBackend& window;
        engine::Runtime& runtime;
        engine::GlRenderer& renderer;
        AudioDevice& audio;
        MatchReporter& matches;
        ReplaySession& replay;
        const game::GameTemporaryParam& record;
        AutoplayBot* bot = nullptr;  // its touches replace the device's
        KeyScreenRecorder* recorder = nullptr;
    };

    WindowFrameLoop(const CommandLine& options, const Parts& parts, std::ostream& out, std::ostream& err);

    // Returns the exit code: 0, 1 when a picture cannot be written, 2 when a replay differs from
    // its recording, 3 when the window closed before the requested matches finished.
    [[nodiscard]] int Run();

private:
    using Clock = std::chrono::steady_clock;

    // Adds the ticks real time asks for; false, after sleeping until the next one, when none is due.
    [[nodiscard]] bool Pace();
    // Runs the due ticks, drawing the last one; false when a replay differs from its recording.
    [[nodiscard]] bool RunBatchOfTicks();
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
    // The closing report, the end-of-run pictures and the exit code.
    [[nodiscard]] int Finish();

    const CommandLine& m_Options;
    Parts m_Parts;
    std::ostream& m_Out;
    std::ostream& m_Err;

    engine::FramePacer m_Pacer;
    SettingScreenProbe m_Probe;
    std::vector<CommandLine::TimedScreenshot> m_Timed;  // by tick
    std::size_t m_NextTimed = 0;
    std::int64_t m_Ticks = 0;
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
