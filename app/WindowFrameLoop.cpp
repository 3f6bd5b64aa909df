#include "app/WindowFrameLoop.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <thread>

#include "app/AudioDevice.h"
#include "app/AutoplayBot.h"
#include "app/KeyScreenRecorder.h"
#include "app/MatchReporter.h"
#include "app/ReplaySession.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"

namespace app {

namespace {

// Start-up ticks run back to back, undrawn, until the setting screen takes input: the boot
// scene and the setting screen's first ticks are loading rather than play, so nobody should
// wait a tick interval for each, nor watch a blank and a half-built screen go by. A start that
// never gets there is paced as usual after this many ticks.
constexpr int kMaxStartupTicks = 30;

}  // namespace

WindowFrameLoop::WindowFrameLoop(const CommandLine& options, const Parts& parts, std::ostream& out,
                                 std::ostream& err)
    : m_Options(options), m_Parts(parts), m_Out(out), m_Err(err), m_Timed(options.screenshotsAt) {
    std::stable_sort(m_Timed.begin(), m_Timed.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

int WindowFrameLoop::Run() {
    m_Start = m_Last = Clock::now();
    while (m_Parts.window.PumpEvents()) {
        if (!Pace()) continue;
        if (!RunBatchOfTicks()) return 2;
        SaveKeyScreenIfDue();
        const bool finished = Finished();
        m_Interactive = m_Interactive || m_Probe.IsInteractive();
        DrawIfDue(finished);
        SaveDueScreenshots();
        if (finished) break;
        Present();
        if (m_Interactive && m_Options.exitWhenInteractive) {
            m_Out << "interactive after " << m_Ticks << " ticks" << std::endl;
            break;
        }
        if (!m_Starting) m_Parts.audio.StartOpening();
    }
    return Finish();
}

bool WindowFrameLoop::Pace() {
    // The start-up and a key-screen recording run their ticks back to back.
    if (m_Starting || m_Parts.recorder != nullptr) return true;
    const double tick = engine::Application::tickInterval();
    const auto now = Clock::now();
    m_Due += m_Pacer.Advance(std::chrono::duration<double>(now - m_Last).count(), tick);
    m_Last = now;
    if (m_Due > 0) return true;
    std::this_thread::sleep_for(std::chrono::duration<double>(m_Pacer.TimeUntilNextTick(tick)));
    return false;
}

bool WindowFrameLoop::RunBatchOfTicks() {
    const double tick = engine::Application::tickInterval();
    const std::int64_t limit = m_Options.frames;
    if (limit > 0) m_Due = static_cast<int>(std::min<std::int64_t>(m_Due, limit - m_Ticks));
    if (m_NextTimed < m_Timed.size())
        m_Due = static_cast<int>(std::min<std::int64_t>(m_Due, m_Timed[m_NextTimed].frame - m_Ticks));
    ReplaySession& replay = m_Parts.replay;
    for (int i = 0; i < m_Due; ++i) {
        m_Parts.renderer.SetDrawing(!m_Starting && m_Parts.recorder == nullptr && i == m_Due - 1);
        // The bot's touches (or a replay's) alone reach the game; the device's would fight them.
        if (replay.replaying()) {
            if (replay.done()) break;
        } else if (m_Parts.bot != nullptr) {
            m_Parts.bot->Update();
        } else {
            m_Parts.window.FeedInput();
        }
        replay.BeforeTick();
        m_Parts.runtime.Tick(static_cast<float>(tick));
        ++m_Ticks;
        m_Parts.matches.Check();
        if (!replay.AfterTick(m_Parts.runtime, m_Parts.record, m_Parts.matches.finishedMatches(), m_Out,
                              m_Err))
            return false;
        m_DrawnSinceSwap = m_DrawnSinceSwap || m_Parts.renderer.drewLastRender();
        // A batch behind real time stops where a headless run would, on the tick that ends the run.
        if (Finished()) break;
    }
    m_Due = m_Starting || m_Parts.recorder != nullptr ? 1 : 0;
    return true;
}

void WindowFrameLoop::SaveKeyScreenIfDue() {
    KeyScreenRecorder* recorder = m_Parts.recorder;
    if (recorder == nullptr) return;
    const std::optional<std::string> moment = recorder->Check();
    if (!moment) return;
    DrawNow();
    SaveScreenshot(recorder->PicturePath(*moment).string());
    if (!recorder->WriteRects(*moment)) {
        m_Err << "flipduel: cannot write the rectangles of " << *moment << "\n";
        m_Saved = false;
    }
}

bool WindowFrameLoop::Finished() const {
    return (m_Options.frames > 0 && m_Ticks >= m_Options.frames) || m_Parts.replay.done() ||
           (m_Options.matches > 0 && m_Parts.matches.finishedMatches() >= m_Options.matches) ||
           (m_Parts.recorder != nullptr && m_Parts.recorder->IsDone());
}

void WindowFrameLoop::DrawIfDue(bool finished) {
    if (m_Starting && (m_Interactive || finished || m_Ticks >= kMaxStartupTicks)) {
        m_Starting = false;
        m_Due = 0;
        DrawNow();
        // Real time from here on: the start-up is no backlog to catch up with.
        m_Last = Clock::now();
    }
    if (m_DrawnSinceSwap) ++m_Draws;
}

void WindowFrameLoop::SaveDueScreenshots() {
    for (; m_NextTimed < m_Timed.size() && m_Timed[m_NextTimed].frame == m_Ticks; ++m_NextTimed) {
        if (!m_Parts.renderer.drewLastRender()) DrawNow();
        SaveScreenshot(m_Timed[m_NextTimed].file);
    }
}

void WindowFrameLoop::Present() {
    if (m_DrawnSinceSwap) m_Parts.window.SwapBuffers();
    m_DrawnSinceSwap = false;
}

void WindowFrameLoop::DrawNow() {
    m_Parts.renderer.SetDrawing(true);
    m_Parts.renderer.Render();
    m_DrawnSinceSwap = true;
}

void WindowFrameLoop::SaveScreenshot(const std::string& file) {
    if (m_Parts.renderer.SaveScreenshot(file)) {
        m_Out << "screenshot: " << file << "\n";
    } else {
        m_Err << "flipduel: cannot write the screenshot " << file << "\n";
        m_Saved = false;
    }
}

int WindowFrameLoop::Finish() {
    const double seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
    m_Out << "ran " << m_Ticks << " ticks, drew " << m_Draws << " frames in " << seconds << " s\n";
    for (; m_NextTimed < m_Timed.size(); ++m_NextTimed) {
        m_Err << "flipduel: the run ended before tick " << m_Timed[m_NextTimed].frame << " for "
              << m_Timed[m_NextTimed].file << "\n";
        m_Saved = false;
    }
    if (m_Options.screenshot) {
        // Closed between frames: the back buffer holds nothing yet, so draw the state once more.
        if (!m_DrawnSinceSwap) DrawNow();
        SaveScreenshot(*m_Options.screenshot);
    }
    Present();
    if (const int code = m_Parts.replay.Finish(m_Out, m_Err); code != 0) return code;
    if (m_Options.matches > 0 && m_Parts.matches.finishedMatches() < m_Options.matches) {
        m_Err << "flipduel: only " << m_Parts.matches.finishedMatches() << " of " << m_Options.matches
              << " matches finished before the window closed\n";
        return 3;
    }
    return m_Saved ? 0 : 1;
}

}  // namespace app
