#pragma once

#include <array>
#include <cstdint>

#include "engine/core/World.h"

namespace engine {

// The current world's random generator: xoshiro128** seeded through splitmix64, mapped to ranges by
// our own code, so a seed gives the same sequence with every compiler and standard library.
class Random {
public:
    Random() = delete;

    static void InitState(std::uint64_t seed) noexcept;
    // The generator's whole state, so that a replay can take over where a recording stood.
    using State = std::array<std::uint32_t, 4>;
    [[nodiscard]] static State state() noexcept { return Words(); }
    // An all-zero state would repeat zero for ever; it becomes what InitState makes of it too.
    static void SetState(const State& state) noexcept;
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive) noexcept;
    // A float in [minInclusive, maxInclusive], both ends possible.
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive) noexcept;
    // A float in [0, 1], both ends possible.
    [[nodiscard]] static float value() noexcept;
    [[nodiscard]] static std::uint32_t NextUInt() noexcept;
    // The mapping behind value(): the top 24 bits over 2^24 - 1, so 0 and 1 are both reachable.
    [[nodiscard]] static float UnitFromBits(std::uint32_t bits) noexcept;

private:
    struct Generator {
        State words{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
    };
    [[nodiscard]] static State& Words() noexcept { return World::Current().Get<Generator>().words; }
};

}  // namespace engine
