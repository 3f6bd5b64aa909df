#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "engine/input/InputFeedListener.h"

namespace app {

// Records a run as it plays: every call that feeds Input (the window's events and the bot's
// touches alike), what changed between ticks outside them (the generator, drawn from by the bot;
// the time scale, set when the window is hidden; the screen), and the state hash after each
// tick. Buffers in memory, a few bytes per tick; the file is written from it at the end, or up
// to any finished match. Feeding calls that change nothing are left out.
class ReplayRecorder final : public engine::InputFeedListener {
public:
    // Hears Input from now on; `header` holds what the run started from (its events are ignored).
    explicit ReplayRecorder(ReplayFile header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Call after feeding and before each tick.
    void BeforeTick();
    // Call after each tick with its state hash.
    void AfterTick(std::uint64_t hash);
    // Call when a new version of an asset replaces the live values (during a tick); `startText`
    // is the text it had when the run began.
    void AssetApplied(const std::string& name, const std::string& text, const std::string& startText);
    // Call after the tick that finished a match.
    void MatchFinished(int number, std::uint64_t hash);

    [[nodiscard]] std::int64_t ticks() const noexcept { return static_cast<std::int64_t>(m_Hashes.size()); }
    [[nodiscard]] const std::vector<ReplayFile::Mark>& matches() const noexcept { return m_File.matches; }
    // The run from its start to the end of tick `lastTick` (at most ticks()), as a replay.
    [[nodiscard]] ReplayFile Take(std::int64_t lastTick) const;

    void OnSetTouches(std::span<const engine::Touch> touches) override;
    void OnSetMousePosition(engine::Vector2 position) override;
    void OnSetMouseButton(int button, bool held) override;
    void OnSetTouchSupported(bool value) override;

private:
    [[nodiscard]] ReplayFile::Event NextEvent(ReplayFile::Event::Kind kind) const;
    [[nodiscard]] static ReplayFile::Screen CurrentScreen();

    ReplayFile m_File;
    std::vector<std::uint64_t> m_Hashes;
    // Input as the calls so far leave it, to leave out those that change nothing.
    std::size_t m_LiveTouches = 0;   // touches that stay down into the next tick
    std::int64_t m_TouchesTick = 0;  // the tick the last touches were set for
    engine::Vector2 m_Mouse{0.0f};
    std::array<bool, 3> m_Held{};
    bool m_TouchSupported = false;
    // The outside state as the last tick left it.
    engine::Random::State m_Random{};
    float m_TimeScale = 1.0f;
    ReplayFile::Screen m_Screen;
};

}  // namespace app
