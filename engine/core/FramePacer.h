#pragma once

namespace engine {

// Turns real time into fixed game ticks for a window backend: real time accumulates, and every
// whole tick interval in it is one tick to run before the next draw. After a stall (a window
// drag, a debugger, a slow frame) at most maxTicksPerFrame run and the rest of the backlog is
// dropped, so the game slows down for a moment instead of racing through seconds of play.
class FramePacer {
public:
    static constexpr int kDefaultMaxTicksPerFrame = 4;

    // Throws std::invalid_argument unless maxTicksPerFrame is at least 1.
    explicit FramePacer(int maxTicksPerFrame = kDefaultMaxTicksPerFrame);

    // Adds the real seconds since the last call and returns the ticks due now (0 to the cap).
    // Negative or NaN time counts as none; tickSeconds must be positive (std::invalid_argument).
    int Advance(double realSeconds, double tickSeconds);
    // Real seconds until the next tick is due; 0 when one is already due.
    [[nodiscard]] double TimeUntilNextTick(double tickSeconds) const noexcept;

    [[nodiscard]] int maxTicksPerFrame() const noexcept { return m_MaxTicks; }

private:
    int m_MaxTicks;
    double m_Accumulated = 0.0;
};

}  // namespace engine
