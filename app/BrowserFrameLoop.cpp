#include "app/BrowserFrameLoop.h"

#include <algorithm>
#include <ostream>

#include "app/Session.h"
#include "engine/core/Application.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"

namespace app {

namespace {

// As in the window: a start that never reaches the setting screen is paced as usual after this
// many ticks.
constexpr int kMaxStartupTicks = 30;

}  // namespace

BrowserFrameLoop::BrowserFrameLoop(const CommandLine& options, const Parts& parts, std::ostream& out)
    : m_Options(options), m_Parts(parts), m_Out(out), m_Start(Clock::now()), m_Last(m_Start) {}

bool BrowserFrameLoop::Frame() {
    if (m_Ended) return false;
    // A page is never closed from inside: the browser ends it with the tab.
    (void)m_Parts.window.PumpEvents();
    Session& session = m_Parts.session;
    const int due = DueTicks();
    bool drew = false;
    for (int i = 0; i < due && session.Running(); ++i) {
        m_Parts.renderer.SetDrawing(!m_Starting && i == due - 1);
        session.Step();
        drew = drew || m_Parts.renderer.drewLastRender();
        if (m_Starting && (m_Probe.IsInteractive() || session.ticks() >= kMaxStartupTicks)) break;
    }
    if (m_Starting) {
        // The first frame shown is the setting screen ready for a tap.
        m_Starting = false;
        m_Parts.renderer.SetDrawing(true);
        m_Parts.renderer.Render();
        drew = true;
        // Real time from here on: the start-up is no backlog to catch up with.
        m_Last = Clock::now();
    }
    if (drew) {
        ++m_Draws;
        m_Parts.window.SwapBuffers();
    }
    if (!session.Running()) Finish();
    return !m_Ended;
}

int BrowserFrameLoop::DueTicks() {
    // Start-up goes on until it is over, in this one frame.
    if (m_Starting) return kMaxStartupTicks;
    const auto now = Clock::now();
    int due = m_Pacer.Advance(std::chrono::duration<double>(now - m_Last).count(),
                              engine::Application::tickInterval());
    m_Last = now;
    // Never past the session's last tick, so that it is drawn.
    if (const std::int64_t limit = m_Parts.session.tickLimit(); limit > 0)
        due = static_cast<int>(std::min<std::int64_t>(due, limit - m_Parts.session.ticks()));
    return due;
}

void BrowserFrameLoop::Finish() {
    m_Ended = true;
    Session& session = m_Parts.session;
    m_ExitCode = session.Finish([&] {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
        m_Out << "ran " << session.ticks() << " ticks, drew " << m_Draws << " frames in " << seconds << " s"
              << std::endl;
        // In the page the save lasts beyond the run: say what it holds now.
        session.ReportSaveData();
        return true;
    });
    m_Out << std::flush;
}

}  // namespace app
