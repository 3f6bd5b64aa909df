/*
 * Ties one run of the program to either a replay or a recording. OpenReplay checks a recording,
 * gives the run a temporary data folder with the recorded save and copies the recorded settings
 * into the options, while Record makes a session that records. Start then hands over to the player
 * or creates the recorder, so only one of the two is active. BeforeTick and AfterTick go around
 * each tick, and Finish reports the outcome as an exit code. The destructor restores the player's
 * data path.
 */
#include "app/ReplaySession.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <ostream>
#include <system_error>
#include <utility>

#include "app/AssetHashes.h"
#include "app/MatchStateHash.h"
#include "content/ParameterTuning.h"
#include "engine/core/Application.h"
#include "game/data/SaveDataManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The header's first asset line: the lines before it are fixed.
constexpr int kFirstAssetLine = 9;

}  // namespace

// Returns 0 with session set, 2 when the recording cannot be read or does not fit this build or
// its assets, and 1 when the temporary folder or save file cannot be made. options.replay must
// hold a value; options and session are changed only on success.
int ReplaySession::OpenReplay(CommandLine& options, std::ostream& err,
                              std::unique_ptr<ReplaySession>& session) {
    const std::string name = *options.replay;
    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Read(name, error);
    if (!replay) {
        err << "flipduel: " << error << "\n";
        return 2;
    }
    if (replay->version != FLIPDUEL_VERSION) {
        err << "flipduel: " << name << ":2: recorded by flipduel " << replay->version << ", this is flipduel "
            << FLIPDUEL_VERSION
            << (options.replayAnyway ? "; replaying it anyway\n" : "; --replay-anyway tries it regardless\n");
        if (!options.replayAnyway) return 2;
    }
    // An asset the run changed starts from the text the recording carries, whatever the file holds.
    std::vector<ReplayFile::Asset> recorded = replay->assets;
    // Names with a start text are removed from both lists. Removing them from one only would leave
    // the other with an asset that has no counterpart to compare.
    std::vector<ReplayFile::Asset> current = HashParameterAssets(options.assetDir);
    for (const ReplayFile::AssetText& start : replay->startTexts) {
        const auto carried = [&](const ReplayFile::Asset& a) { return a.name == start.name; };
        std::erase_if(recorded, carried);
        std::erase_if(current, carried);
    }
    // An empty result means the assets agree. A recording without assets is reported at the line
    // where its first one would stand.
    const std::string assets = CompareAssets(
        name, recorded, current, replay->assets.empty() ? kFirstAssetLine : replay->assets.front().line);
    if (!assets.empty()) {
        err << "flipduel: " << assets
            << (options.replayAnyway ? "; replaying it anyway\n" : "; --replay-anyway plays it regardless\n");
        if (!options.replayAnyway) return 2;
    }

    std::error_code code;
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path(code) / "flipduel-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        err << "flipduel: cannot make a data folder for the replay in "
            << fs::temp_directory_path(code).string() << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    // From here the session owns the folder, so the early return below also removes it through the
    // destructor.
    auto made = std::make_unique<ReplaySession>(Key());
    made->m_DataFolder = pattern;
    // Read before the path is switched below. The destructor sets it back whenever m_DataFolder is
    // set, even after a failed write, so the two are filled together.
    made->m_PlayerData = engine::Application::persistentDataPath();
    {
        // The inner scope closes the file before the game is pointed at its folder.
        std::ofstream save(*made->m_DataFolder / game::SaveDataManager::kFileName, std::ios::binary);
        save << replay->saveData;
        // Flushing here brings a write error to light; the stream's destructor would hide it.
        if (!save.flush()) {
            err << "flipduel: cannot write the replay's save file in " << pattern << "\n";
            return 1;
        }
    }
    engine::Application::SetPersistentDataPath(*made->m_DataFolder);
    options.seed = replay->seed;
    options.appEvents = replay->appEvents;
    options.windowWidth = replay->screen.width;
    options.windowHeight = replay->screen.height;
    // Comes after the options are filled, because it moves the recording they are copied from.
    made->m_Player.emplace(std::move(*replay), name);
    session = std::move(made);
    return 0;
}

std::unique_ptr<ReplaySession> ReplaySession::Record(std::optional<std::string> file) {
    auto session = std::make_unique<ReplaySession>(Key());
    session->m_RecordFile = std::move(file);
    return session;
}

ReplaySession::~ReplaySession() {
    // A recording session has no folder and leaves the path alone. A failed removal is ignored,
    // since a destructor has no way to report it.
    if (m_DataFolder) {
        engine::Application::SetPersistentDataPath(m_PlayerData);
        std::error_code ignored;
        fs::remove_all(*m_DataFolder, ignored);
    }
}

bool ReplaySession::Start(const CommandLine& options, engine::Runtime& runtime,
                          content::ParameterAssets& assets, std::ostream& err) {
    if (m_Player) {
        std::string error;
        if (m_Player->Start(runtime, assets, error)) return true;
        err << "flipduel: " << error << "\n";
        return false;
    }
    ReplayFile header;
    header.version = FLIPDUEL_VERSION;
    header.seed = options.seed;
    // The recorder takes its own snapshot when constructed, so draws made between here and the
    // first tick show up as a Random event of tick 1.
    header.random = engine::Random::state();
    header.appEvents = options.appEvents;
    if (const game::SaveDataManager* save = game::SaveDataManager::Instance())
        header.saveData = save->SaveData().ToJson();
    header.assets = HashParameterAssets(options.assetDir);
    m_Recorder = std::make_unique<ReplayRecorder>(std::move(header));
    // New versions of the assets (hot reload, the tuning panel) are part of the run.
    if (auto* tuning = runtime.GetSubsystem<content::ParameterTuning>()) {
        // Copied now because the listener is given the asset with its new text already live, when
        // the old one can no longer be read from it.
        for (const content::ParameterTuning::Asset& asset : tuning->assets())
            m_StartTexts.push_back({asset.file, asset.liveText});
        // The listener holds this session and uses m_Recorder, so the session must live as long as
        // assets can still be applied.
        tuning->SetAppliedListener([this](const content::ParameterTuning::Asset& asset) {
            const auto start = std::find_if(m_StartTexts.begin(), m_StartTexts.end(),
                                            [&](const auto& t) { return t.name == asset.file; });
            m_Recorder->AssetApplied(asset.file, asset.liveText,
                                     start != m_StartTexts.end() ? start->text : "");
        });
    }
    return true;
}

void ReplaySession::BeforeTick() {
    if (m_Player) m_Player->BeforeTick();
    if (m_Recorder) m_Recorder->BeforeTick();
}

bool ReplaySession::AfterTick(const engine::Runtime& runtime, const game::GameTemporaryParam& record,
                              int finishedMatches, std::ostream& out, std::ostream& err) {
    // One hash serves the recorder, the player, the match lines and the final report, so they all
    // speak of the same state.
    m_LastHash = MatchStateHash(runtime, record);
    ++m_Ticks;
    std::string error;
    // Has to run before the loop below, where the recorder's MatchFinished stamps the match with
    // its tick count.
    if (m_Recorder) m_Recorder->AfterTick(m_LastHash);
    if (m_Player && !m_Player->AfterTick(m_LastHash, error)) {
        err << "flipduel: " << error << "\n";
        return false;
    }
    // finishedMatches is the total for the run, not for this tick. With 1 reported and 3 finished,
    // matches 2 and 3 are both handled here, with the same tick and hash.
    for (; m_ReportedMatches < finishedMatches; ++m_ReportedMatches) {
        const int number = m_ReportedMatches + 1;
        if (reports()) out << fmt::format("match {} hash {:016x} at tick {}\n", number, m_LastHash, m_Ticks);
        if (m_Recorder) m_Recorder->MatchFinished(number, m_LastHash);
        if (m_Player && !m_Player->MatchFinished(number, m_LastHash, error)) {
            err << "flipduel: " << error << "\n";
            return false;
        }
    }
    return true;
}

// Returns 0 on success, 2 when a replay stopped early or missed a match, and 1 when the recording
// cannot be written.
int ReplaySession::Finish(std::ostream& out, std::ostream& err) {
    if (reports()) out << fmt::format("state hash {:016x} after {} ticks\n", m_LastHash, m_Ticks);
    std::string error;
    if (m_Player) {
        // Checked first, since a run that stopped early would otherwise be reported as matches
        // that did not finish.
        if (!m_Player->done()) {
            err << "flipduel: " << m_Player->name() << ":" << m_Player->replay().end.line
                << ": the run stopped after tick " << m_Ticks << " of " << m_Player->replay().end.tick
                << "\n";
            return 2;
        }
        if (!m_Player->Finish(error)) {
            err << "flipduel: " << error << "\n";
            return 2;
        }
        out << "replay: the same state as recorded after each of " << m_Ticks << " ticks\n";
        return 0;
    }
    // A session without a file name still records, for SaveLastMatch, but writes nothing here.
    if (m_Recorder && m_RecordFile) {
        if (!WriteFile(m_Recorder->Take(m_Recorder->ticks()), *m_RecordFile, error)) {
            err << "flipduel: " << error << "\n";
            return 1;
        }
        out << "recorded: " << *m_RecordFile << "\n";
    }
    return 0;
}

bool ReplaySession::WriteFile(const ReplayFile& replay, const fs::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    replay.Write(out);
    // A file that could not be opened is caught here too, because the stream stays failed through
    // the writes.
    if (!out.flush()) {
        error = fmt::format("cannot write the replay {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<fs::path> ReplaySession::SaveLastMatch(const fs::path& folder, std::string& error) const {
    if (!m_Recorder) {
        error = "nothing is being recorded";
        return std::nullopt;
    }
    const auto& matches = m_Recorder->matches();
    // The replay starts at tick 1 and ends with the latest finished match: with matches ending at
    // ticks 900 and 2100 and the run at 2500, it covers 1 to 2100, both matches included. With
    // none finished it covers the whole run so far.
    const std::int64_t last = matches.empty() ? m_Recorder->ticks() : matches.back().tick;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &utc);
    std::error_code code;
    // An error is not looked at here; if the folder is missing, opening the file fails and
    // WriteFile reports it.
    fs::create_directories(folder, code);
    const fs::path file = folder / fmt::format("replay-{}.txt", stamp.data());
    if (!WriteFile(m_Recorder->Take(last), file, error)) return std::nullopt;
    return file;
}

}  // namespace app
