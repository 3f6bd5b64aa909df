#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "app/MatchReporter.h"
#include "app/SettingScreenProbe.h"
#include "engine/core/Runtime.h"

namespace content {
class ParameterAssets;
class ParameterTuning;
}  // namespace content

namespace app {

class ReplaySession;

// One run of the game, whichever front end shows it: the headless loop, the desktop window or
// the browser's frame callback. It owns the run's world, does the start-up they share in one
// order, and runs one tick at a time from the run's one input source (a replay's recording, else
// the bot's touches, else the device's input), so that no rule of a run can differ between front
// ends: they keep only pacing and drawing. Nothing in it blocks or waits, so a front end that
// cannot loop (the browser) calls Step() a few times per frame and draws.
//
//     Session session(options, out, err);
//     if (const int code = session.Start({.unattended = true}); code != 0) return code;
//     while (session.Running()) session.Step();
//     return session.Finish();
class Session {
public:
    // Why a run stopped.
    enum class End {
        None,            // it goes on, or its front end stopped it (a window closed)
        Frames,          // it ran its ticks: --frames, or an unattended run's own limit
        Matches,         // the matches asked for have finished
        Interactive,     // --exit-when-interactive: the setting screen takes input
        ReplayDone,      // a replay has run every recorded tick
        ReplayMismatch,  // a replay differs from its recording (the line is on `err`)
        BotStuck,        // the bot cannot make a choice it was asked for
    };

    // What a front end brings to the start-up.
    struct Setup {
        // Records the run or plays a recording back (none: neither); it outlives the session.
        ReplaySession* replay = nullptr;
        // Nobody watches the run (headless): without --frames it stops after a minute of game
        // time, or ten minutes per match asked for, so that a stuck match cannot run for ever.
        bool unattended = false;
        // Writes what was loaded and what the save holds as the start-up goes (the headless report).
        bool reportStartup = false;
        // The front end lets the assets be tuned while the game runs (the window's panel): they
        // can be changed then even without --watch-assets, and their folder is watched unless a
        // replay plays, which follows its recording's versions alone.
        bool tuning = false;
        // Where the assets are packed into the program (the browser's page), there is no folder
        // to watch: they are tuned where they are.
        bool assetFolderWatched = true;
        // The sounds and pictures when the front end made them beforehand; empty: made on the spot.
        MakeSounds sounds{};
        MakePictures pictures{};
        // Feeds the device's input into engine::Input, for the ticks that neither a replay nor the
        // bot drives; empty: such ticks have no input.
        std::function<void()> deviceInput{};
        // Adds the front end's own subsystems once the content is loaded, before the game's
        // services start (the window's tuning panel); the tuning is there when it was asked for.
        std::function<void(engine::Runtime&, content::ParameterTuning*)> addSubsystems{};
    };

    // Opens a fresh world on this thread: no finger down, no button held, a new match record.
    // A front end may add its own subsystems to runtime() before Start (a window's renderer).
    Session(const CommandLine& options, std::ostream& out, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The start-up: the world's settings, the content and assets, the bot's choices, the tuning,
    // the game's services, the start scene and the replay's start. Returns 0, or the exit code
    // with one line on `err`: 1 for an invalid asset or an asset folder that cannot be watched,
    // 2 for an unknown bot, a choice flag that names no choice, an unknown start scene or a
    // replay that cannot start.
    [[nodiscard]] int Start(Setup setup);

    // Started, and not stopped yet.
    [[nodiscard]] bool Running() const noexcept { return m_Started && m_End == End::None; }
    // One tick, unless the run has stopped: its input, the tick itself, then the match reporter's
    // and the replay's checks after it. Sets end().
    void Step();
    [[nodiscard]] End end() const noexcept { return m_End; }

    // Ends a started run; returns its exit code. Writes "interactive after N ticks" when that
    // stopped it; then the front end's own account through `report` (false when it could not
    // write something it owed, such as a picture: exit code 1 unless a worse one comes), or
    // without one "ran N frames, M matches finished, scene NAME"; then the replay's closing
    // lines. Fails, with the line on `err`, with 2 when a replay differs from its recording
    // (and then writes nothing more), 1 when a recording cannot be written, 3 when the bot was
    // stuck or the matches asked for did not finish.
    [[nodiscard]] int Finish(const std::function<bool()>& report = {});

    [[nodiscard]] engine::Runtime& runtime() noexcept { return m_Runtime; }
    [[nodiscard]] std::int64_t ticks() const noexcept { return m_Ticks; }
    // The ticks after which the run stops (0: no limit); a front end running ticks in batches
    // ends a batch there, so that the last tick is one it draws.
    [[nodiscard]] std::int64_t tickLimit() const noexcept { return m_TickLimit; }
    // What the finished matches told, after Start.
    [[nodiscard]] const MatchReporter& matches() const { return *m_Matches; }
    // Writes "save data: FILE, N matches won" (or "save data: not loaded").
    void ReportSaveData() const;

private:
    // The start-up's steps; each returns 0 or the exit code.
    [[nodiscard]] int LoadAssets(const Setup& setup);
    [[nodiscard]] int StartTuning(const Setup& setup);
    void ReportAssets() const;

    [[nodiscard]] bool replaying() const noexcept;
    [[nodiscard]] bool botStuck() const noexcept { return m_Bot && !m_Bot->settingError().empty(); }
    // One input source alone reaches the game: two would fight over the finger.
    void FeedInput();
    // Whether the run has reached one of its ends between ticks.
    [[nodiscard]] End ReachedEnd() const noexcept;

    const CommandLine& m_Options;
    std::ostream& m_Out;
    std::ostream& m_Err;
    // First: everything below watches the world or plays in it.
    engine::Runtime m_Runtime;
    std::optional<AutoplayBot> m_Bot;
    content::ParameterAssets* m_Assets = nullptr;
    content::ParameterTuning* m_Tuning = nullptr;
    std::optional<MatchReporter> m_Matches;
    SettingScreenProbe m_Probe;
    ReplaySession* m_Replay = nullptr;
    std::function<void()> m_DeviceInput;
    std::int64_t m_TickLimit = 0;
    std::int64_t m_Ticks = 0;
    bool m_Started = false;
    End m_End = End::None;
};

}  // namespace app
