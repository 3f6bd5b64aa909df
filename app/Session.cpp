#include "app/Session.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "app/MatchStateHash.h"
#include "app/ReplaySession.h"
#include "content/ParameterAssets.h"
#include "content/ParameterTuning.h"
#include "engine/core/Application.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/Startup.h"

namespace app {

namespace {

// Without a limit of its own, an unattended run lasts a minute of game time; one that waits for
// matches gives up after ten minutes of game time per match, so a stuck match cannot run for ever.
constexpr std::int64_t kDefaultTicks = 60 * 60;
constexpr std::int64_t kTicksPerMatchLimit = 60 * 60 * 10;

std::int64_t TickLimit(const CommandLine& options, bool unattended) {
    if (options.frames > 0 || !unattended) return options.frames;
    // Kept within an int, as the counts on the command line are.
    if (options.matches > 0)
        return std::min<std::int64_t>(options.matches * kTicksPerMatchLimit, std::numeric_limits<int>::max());
    return kDefaultTicks;
}

}  // namespace

Session::Session(const CommandLine& options, std::ostream& out, std::ostream& err)
    : m_Options(options), m_Out(out), m_Err(err) {}

Session::~Session() = default;

int Session::Start(Setup setup) {
    if (!CreateAutoplayBot(m_Options, m_Bot, m_Err)) return 2;
    SetUpWorld(m_Options);
    if (const int code = LoadAssets(setup); code != 0) return code;
    if (const int code = StartTuning(setup); code != 0) return code;
    if (setup.addSubsystems) setup.addSubsystems(m_Runtime, m_Tuning);
    game::StartupAccess::Initialize();
    if (setup.reportStartup) {
        ReportSaveData();
        m_Out << "self-check passed\n";
    }
    if (!LoadStartScene(m_Runtime.sceneManager(), m_Options.startScene, m_Err)) return 2;
    m_Runtime.FlushEndOfFrame();
    m_Replay = setup.replay;
    if (m_Replay != nullptr && !m_Replay->Start(m_Options, m_Runtime, *m_Assets, m_Err)) return 2;
    m_DeviceInput = std::move(setup.deviceInput);
    m_TickLimit = TickLimit(m_Options, setup.unattended);
    m_Started = true;
    m_End = ReachedEnd();
    return 0;
}

int Session::LoadAssets(const Setup& setup) {
    m_Assets = LoadContent(m_Options, m_Err, setup.sounds, setup.pictures);
    if (m_Assets == nullptr) return 1;
    if (setup.reportStartup) ReportAssets();
    // The bot's choices are read against the rules before anything of the player's is touched.
    m_Matches.emplace(m_Assets->gameLevelDesignParam(), m_Assets->gameTemporaryParam(), m_Out);
    if (!PlanChoices(m_Options, *m_Assets, m_Bot ? &*m_Bot : nullptr, *m_Matches, m_Err)) return 2;
    return 0;
}

int Session::StartTuning(const Setup& setup) {
    if (!setup.tuning && !m_Options.watchAssets) return 0;
    // A replay follows the recording's versions of the assets alone, never the folder's.
    const bool replays = setup.replay != nullptr && setup.replay->replaying();
    m_Tuning = replays || !setup.assetFolderWatched ? &m_Runtime.AddSubsystem<content::ParameterTuning>(*m_Assets)
                                                     : WatchAssets(m_Runtime, *m_Assets, m_Err);
    return m_Tuning != nullptr ? 0 : 1;
}

void Session::ReportAssets() const {
    std::string summary = m_Assets->Summary();
    if (!summary.empty() && summary.back() != '\n') summary += '\n';
    m_Out << "assets: " << m_Assets->directory().string() << "\n" << summary;
}

void Session::ReportSaveData() const {
    game::SaveDataManager* save = game::SaveDataManager::Instance();
    if (save == nullptr || !save->IsSaveDataLoadComplate()) {
        m_Out << "save data: not loaded\n";
        return;
    }
    m_Out << "save data: " << game::SaveDataManager::SaveFilePath().string() << ", "
          << save->SaveData().stage_clear_count << " matches won\n";
}

bool Session::replaying() const noexcept {
    return m_Replay != nullptr && m_Replay->replaying();
}

void Session::Step() {
    if (!Running()) return;
    FeedInput();
    m_Runtime.Tick(engine::Application::tickInterval());
    ++m_Ticks;
    m_Matches->Check();
    TraceStateHash(m_Out, m_Options.hashEvery, m_Ticks, m_Runtime, m_Assets->gameTemporaryParam());
    if (m_Replay != nullptr && !m_Replay->AfterTick(m_Runtime, m_Assets->gameTemporaryParam(),
                                                    m_Matches->finishedMatches(), m_Out, m_Err)) {
        m_End = End::ReplayMismatch;
        return;
    }
    if (m_Options.exitWhenInteractive && m_Probe.IsInteractive()) {
        m_End = End::Interactive;
        return;
    }
    m_End = ReachedEnd();
}

void Session::FeedInput() {
    if (!replaying()) {
        if (m_Bot) {
            m_Bot->Update();
        } else if (m_DeviceInput) {
            m_DeviceInput();
        }
    }
    // A replay feeds its recorded input here; a recording takes down what was fed.
    if (m_Replay != nullptr) m_Replay->BeforeTick();
}

Session::End Session::ReachedEnd() const noexcept {
    // A replay runs as long as its recording, whatever else would stop a run.
    if (replaying()) return m_Replay->done() ? End::ReplayDone : End::None;
    if (m_TickLimit > 0 && m_Ticks >= m_TickLimit) return End::Frames;
    if (m_Options.matches > 0 && m_Matches->finishedMatches() >= m_Options.matches) return End::Matches;
    if (botStuck()) return End::BotStuck;
    return End::None;
}

int Session::Finish(const std::function<bool()>& report) {
    // Its line is written; nothing after the first difference means anything.
    if (m_End == End::ReplayMismatch) return 2;
    // Flushed: whoever waits for the line has the frame it speaks of.
    if (m_End == End::Interactive) m_Out << "interactive after " << m_Ticks << " ticks" << std::endl;
    bool reported = true;
    if (report) {
        reported = report();
    } else {
        m_Out << "ran " << m_Ticks << " frames, " << m_Matches->finishedMatches()
              << " matches finished, scene " << m_Runtime.sceneManager().GetActiveScene().name() << "\n";
    }
    if (m_Replay != nullptr) {
        if (const int code = m_Replay->Finish(m_Out, m_Err); code != 0) return code;
    }
    if (botStuck()) {
        m_Err << "flipduel: autoplay: " << m_Bot->settingError() << "\n";
        return 3;
    }
    if (m_Options.matches > 0 && m_Matches->finishedMatches() < m_Options.matches) {
        m_Err << "flipduel: only " << m_Matches->finishedMatches() << " of " << m_Options.matches
              << " matches finished within " << m_Ticks << " frames\n";
        return 3;
    }
    return reported ? 0 : 1;
}

}  // namespace app
