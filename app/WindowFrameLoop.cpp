#include "app/WindowFrameLoop.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <thread>

#include "app/AudioDevice.h"
#include "app/KeyScreenRecorder.h"
#include "app/Session.h"
#include "engine/core/Application.h"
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
        RunBatchOfTicks();
        // Nothing after a replay's first difference means anything.
        if (m_Parts.session.end() == Session::End::ReplayMismatch) break;
        SaveKeyScreenIfDue();
        const bool finished = Finished();
        m_Interactive = m_Interactive || m_Probe.IsInteractive();
        DrawIfDue(finished);
        SaveDueScreenshots();
        // The first interactive frame is shown before the run says it was.
        if (finished && m_Parts.session.end() != Session::End::Interactive) break;
        Present();
        if (finished) break;
        if (!m_Starting) m_Parts.audio.StartOpening();
    }
    return m_Parts.session.Finish([this] { return Report(); });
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

void WindowFrameLoop::RunBatchOfTicks() {
    Session& session = m_Parts.session;
    const std::int64_t limit = session.tickLimit();
    if (limit > 0) m_Due = static_cast<int>(std::min<std::int64_t>(m_Due, limit - session.ticks()));
    if (m_NextTimed < m_Timed.size())
        m_Due = static_cast<int>(std::min<std::int64_t>(m_Due, m_Timed[m_NextTimed].frame - session.ticks()));
    for (int i = 0; i < m_Due; ++i) {
        m_Parts.renderer.SetDrawing(!m_Starting && m_Parts.recorder == nullptr && i == m_Due - 1);
        session.Step();
        m_DrawnSinceSwap = m_DrawnSinceSwap || m_Parts.renderer.drewLastRender();
        // A batch behind real time stops where a headless run would, on the tick that ends the run.
        if (Finished()) break;
    }
    m_Due = m_Starting || m_Parts.recorder != nullptr ? 1 : 0;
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
    return !m_Parts.session.Running() || (m_Parts.recorder != nullptr && m_Parts.recorder->IsDone());
}

void WindowFrameLoop::DrawIfDue(bool finished) {
    if (m_Starting && (m_Interactive || finished || m_Parts.session.ticks() >= kMaxStartupTicks)) {
        m_Starting = false;
        m_Due = 0;
        DrawNow();
        // Real time from here on: the start-up is no backlog to catch up with.
        m_Last = Clock::now();
    }
    if (m_DrawnSinceSwap) ++m_Draws;
}

void WindowFrameLoop::SaveDueScreenshots() {
    for (; m_NextTimed < m_Timed.size() && m_Timed[m_NextTimed].frame == m_Parts.session.ticks();
         ++m_NextTimed) {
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

bool WindowFrameLoop::Report() {
    const double seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
    m_Out << "ran " << m_Parts.session.ticks() << " ticks, drew " << m_Draws << " frames in " << seconds
          << " s\n";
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
    return m_Saved;
}

}  // namespace app
