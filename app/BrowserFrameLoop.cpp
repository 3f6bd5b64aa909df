#include "app/BrowserFrameLoop.h"

#include <algorithm>
#include <ostream>

#include "app/AutoplayBot.h"
#include "app/MatchReporter.h"
#include "app/MatchStateHash.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"
#include "game/data/SaveDataManager.h"

namespace app {

namespace {

// As in the window: a start that never reaches the setting screen is paced as usual after this
// many ticks.
constexpr int kMaxStartupTicks = 30;

// The save as a headless run reports it at its end: in the page it lasts for the session.
void ReportSaveData(std::ostream& out) {
    game::SaveDataManager* save = game::SaveDataManager::Instance();
    if (save == nullptr || !save->IsSaveDataLoadComplate()) {
        out << "save data: not loaded" << std::endl;
        return;
    }
    out << "save data: " << game::SaveDataManager::SaveFilePath().string() << ", "
        << save->SaveData().stage_clear_count << " matches won" << std::endl;
}

}  // namespace

BrowserFrameLoop::BrowserFrameLoop(const CommandLine& options, const Parts& parts, std::ostream& out,
                                   std::ostream& err)
    : m_Options(options), m_Parts(parts), m_Out(out), m_Err(err), m_Start(Clock::now()), m_Last(m_Start) {}

bool BrowserFrameLoop::Frame() {
    if (m_Ended) return false;
    // A page is never closed from inside: the browser ends it with the tab.
    (void)m_Parts.window.PumpEvents();
    const int due = DueTicks();
    bool drew = false;
    for (int i = 0; i < due && !Finished(); ++i) {
        Step(!m_Starting && i == due - 1);
        drew = drew || m_Parts.renderer.drewLastRender();
        if (m_Starting && (m_Probe.IsInteractive() || m_Ticks >= kMaxStartupTicks)) break;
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
    if (m_Options.exitWhenInteractive && m_Probe.IsInteractive()) {
        m_Out << "interactive after " << m_Ticks << " ticks" << std::endl;
        Finish();
    } else if (Finished()) {
        Finish();
    }
    return !m_Ended;
}

int BrowserFrameLoop::DueTicks() {
    // Start-up goes on until it is over, in this one frame.
    if (m_Starting) return kMaxStartupTicks;
    const auto now = Clock::now();
    int due = m_Pacer.Advance(std::chrono::duration<double>(now - m_Last).count(),
                              engine::Application::tickInterval());
    m_Last = now;
    // Never past the requested tick count, so that the last one is drawn.
    if (m_Options.frames > 0) due = static_cast<int>(std::min<std::int64_t>(due, m_Options.frames - m_Ticks));
    return due;
}

void BrowserFrameLoop::Step(bool draw) {
    m_Parts.renderer.SetDrawing(draw);
    // The bot's touches alone reach the game when it plays; the device's would fight them.
    if (m_Parts.bot != nullptr) {
        m_Parts.bot->Update();
    } else {
        m_Parts.window.FeedInput();
    }
    m_Parts.runtime.Tick(engine::Application::tickInterval());
    ++m_Ticks;
    m_Parts.matches.Check();
    TraceStateHash(m_Out, m_Options.hashEvery, m_Ticks, m_Parts.runtime, m_Parts.matches.record());
}

bool BrowserFrameLoop::Finished() const {
    return (m_Options.frames > 0 && m_Ticks >= m_Options.frames) ||
           (m_Options.matches > 0 && m_Parts.matches.finishedMatches() >= m_Options.matches);
}

void BrowserFrameLoop::Finish() {
    m_Ended = true;
    const double seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
    m_Out << "ran " << m_Ticks << " ticks, drew " << m_Draws << " frames in " << seconds << " s" << std::endl;
    ReportSaveData(m_Out);
    if (m_Parts.bot != nullptr && !m_Parts.bot->settingError().empty()) {
        m_Err << "flipduel: autoplay: " << m_Parts.bot->settingError() << std::endl;
        m_ExitCode = 3;
    }
}

}  // namespace app
