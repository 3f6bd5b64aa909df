#pragma once

#include <cstdint>
#include <string>

#include "app/ReplayFile.h"
#include "content/ParameterTuning.h"

namespace content {
class ParameterAssets;
}  // namespace content
namespace engine {
class Runtime;
}

namespace app {

// Plays a recording back: before each tick it feeds Input and the outside state exactly as the
// recording heard them, and after each tick it compares the state hash with the recorded one,
// so the first tick that differs is named. Needs no bot and no device.
class ReplayPlayer {
public:
    // `name` is the file's name, for messages.
    ReplayPlayer(ReplayFile replay, std::string name);

    // Before the first tick: Input, the generator, the touch path, the screen and the assets
    // that changed during the recording as the recording began. False when the recording names
    // an asset there is none of, with the line in `error`.
    [[nodiscard]] bool Start(engine::Runtime& runtime, content::ParameterAssets& assets, std::string& error);
    // Call before each tick.
    void BeforeTick();
    // Call after each tick; false when its state differs from the recording's, with one line
    // "FILE:LINE: tick T: ..." in `error`.
    [[nodiscard]] bool AfterTick(std::uint64_t hash, std::string& error);
    // Call after the tick that finished a match; false when the recording has no such match
    // then, or another state.
    [[nodiscard]] bool MatchFinished(int number, std::uint64_t hash, std::string& error);
    // Call at the end; false when the recording finished matches the replay did not.
    [[nodiscard]] bool Finish(std::string& error) const;

    // Every recorded tick has run.
    [[nodiscard]] bool done() const noexcept { return m_Ticks >= m_Replay.end.tick; }
    [[nodiscard]] std::int64_t ticks() const noexcept { return m_Ticks; }
    [[nodiscard]] const ReplayFile& replay() const noexcept { return m_Replay; }
    [[nodiscard]] const std::string& name() const noexcept { return m_Name; }

    static void ApplyScreen(const ReplayFile::Screen& screen);

private:
    [[nodiscard]] std::string Differs(int line, const std::string& what) const;
    // The tuning's asset of that file name; null for none.
    [[nodiscard]] content::ParameterTuning::Asset* FindAsset(const std::string& name) const;
    // Stages a new version of the asset; false with the line in `error` when there is no such
    // asset or its loader refuses the text.
    bool Stage(const std::string& name, const std::string& text, int line, std::string& error);
    // " (its input from line N)" when the recording fed the tick anything, else empty.
    [[nodiscard]] std::string InputOf(std::int64_t tick) const;

    ReplayFile m_Replay;
    std::string m_Name;
    std::int64_t m_Ticks = 0;
    std::size_t m_NextEvent = 0;
    std::size_t m_MatchesSeen = 0;
    ReplayFile::Screen m_Screen;  // as the recording has it now
    // Stages the recording's new versions of assets; null when it has none.
    content::ParameterTuning* m_Tuning = nullptr;
};

}  // namespace app
