/*
 * Adds real time to an accumulator and takes whole ticks out of it, so the leftover fraction
 * carries into the next call.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

FramePacer::FramePacer(int maxTicksPerFrame) : m_MaxTicks(maxTicksPerFrame) {
    if (maxTicksPerFrame < 1) throw std::invalid_argument("FramePacer needs at least one tick per frame");
}

int FramePacer::Advance(double realSeconds, double tickSeconds) {
    // Written as a negation so that NaN is refused too.
    if (!(tickSeconds > 0.0)) throw std::invalid_argument("FramePacer: the tick interval must be positive");
    if (realSeconds > 0.0) m_Accumulated += realSeconds;
    // With 0.1 s ticks and a cap of 4, 0.25 s gives 2 ticks and leaves 0.05; 0.95 s makes 9 due,
    // so 4 run and 0.05 stays.
    const double due = std::floor(m_Accumulated / tickSeconds);
    if (due <= static_cast<double>(m_MaxTicks)) {
        m_Accumulated = std::max(0.0, m_Accumulated - due * tickSeconds);
        return static_cast<int>(due);
    }
    // Drop the backlog but keep the phase within the current tick, so pacing stays even.
    m_Accumulated = std::fmod(m_Accumulated, tickSeconds);
    return m_MaxTicks;
}

double FramePacer::TimeUntilNextTick(double tickSeconds) const noexcept {
    const double left = tickSeconds - m_Accumulated;
    return left > 0.0 ? left : 0.0;
}

}  // namespace engine
