#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"

namespace content {
class ParameterAssets;
}
namespace engine {
class Runtime;
}
namespace game {
class GameTemporaryParam;
}

namespace app {

// The recording and replaying side of a run loop, the same headless and in the window. A run
// records (for --record, or in the window for F5) or replays (--replay), and either way prints
// the state hash after each match and at the end: "match 1 hash 0123456789abcdef at tick 812",
// "state hash 0123456789abcdef after 1600 ticks".
class ReplaySession {
public:
    // For --replay: reads the file and checks it against this game and its assets, then sets
    // what the recording ran with (the seed, the app-events answer, the window's size) and a
    // throw-away data folder holding the save it started from, so the player's own is never
    // touched. Returns 0, or 2 with one line on `err` ("FILE:LINE: what is wrong").
    [[nodiscard]] static int OpenReplay(CommandLine& options, std::ostream& err,
                                        std::unique_ptr<ReplaySession>& session);
    // Records the run; to `file` at the end when given.
    [[nodiscard]] static std::unique_ptr<ReplaySession> Record(std::optional<std::string> file);
    // Made only through OpenReplay and Record, which pass the key.
    class Key {
        friend class ReplaySession;
        Key() = default;
    };
    explicit ReplaySession(Key /*made by the class*/) {}
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Right before the first tick, once the content and the save are loaded. False when a
    // replay cannot start (an asset it changes is unknown or refused), with the line on `err`.
    [[nodiscard]] bool Start(const CommandLine& options, engine::Runtime& runtime,
                             content::ParameterAssets& assets, std::ostream& err);
    // After the input is fed, before each tick: a replay feeds its own input here instead.
    void BeforeTick();
    // After each tick and the match reporter's check. False when a replay differs from its
    // recording, with the line on `err`.
    [[nodiscard]] bool AfterTick(const engine::Runtime& runtime, const game::GameTemporaryParam& record,
                                 int finishedMatches, std::ostream& out, std::ostream& err);
    // The last state hash, then the recording written or the replay's end checked. Returns 0,
    // 1 when the recording cannot be written, 2 when the replay differs.
    [[nodiscard]] int Finish(std::ostream& out, std::ostream& err);

    [[nodiscard]] bool replaying() const noexcept { return m_Player.has_value(); }
    // A replay has run every recorded tick.
    [[nodiscard]] bool done() const noexcept { return m_Player && m_Player->done(); }

    // The run up to the end of its last finished match (all of it when none has finished) as
    // a replay file in `folder`, named by the time; the path, or nothing with the reason.
    [[nodiscard]] std::optional<std::filesystem::path> SaveLastMatch(const std::filesystem::path& folder,
                                                                     std::string& error) const;

private:
    // Only a run asked to record or replay prints its hashes; the window's own recording for F5
    // keeps quiet.
    [[nodiscard]] bool reports() const noexcept { return m_Player || m_RecordFile; }
    [[nodiscard]] static bool WriteFile(const ReplayFile& replay, const std::filesystem::path& file,
                                        std::string& error);

    std::unique_ptr<ReplayRecorder> m_Recorder;
    std::optional<std::string> m_RecordFile;
    std::optional<ReplayPlayer> m_Player;
    std::optional<std::filesystem::path> m_DataFolder;  // a replay's throw-away one
    std::filesystem::path m_PlayerData;                 // the data folder before it
    std::vector<ReplayFile::AssetText> m_StartTexts;    // every asset's text as the recording began
    int m_ReportedMatches = 0;
    std::uint64_t m_LastHash = 0;
    std::int64_t m_Ticks = 0;
};

}  // namespace app
