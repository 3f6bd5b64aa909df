/*
 * Draws pseudo-random numbers from four 32-bit words kept in the current world. InitState and
 * SetState replace the words and NextUInt advances them; value() and both Range overloads take
 * their bits from NextUInt, so one extra or missing draw changes what every later call returns.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) noexcept {
    return (x << k) | (x >> (32 - k));
}

// Advances x in place, so two calls on the same variable give different words.
std::uint64_t SplitMix64(std::uint64_t& x) noexcept {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(std::uint64_t seed) noexcept {
    const std::uint64_t a = SplitMix64(seed);
    const std::uint64_t b = SplitMix64(seed);
    auto& words = Words();
    words = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((words[0] | words[1] | words[2] | words[3]) == 0) words[0] = 1;  // never all zero
}

void Random::SetState(const State& state) noexcept {
    auto& words = Words();
    words = state;
    if ((words[0] | words[1] | words[2] | words[3]) == 0) words[0] = 1;
}

std::uint32_t Random::NextUInt() noexcept {
    auto& s = Words();
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) noexcept {
    // Returns without a draw, so an empty range leaves the sequence where it was; the float
    // overload draws even when its bounds are equal.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the difference can exceed an int: -2147483648 to 2147483647
    // gives 4294967295.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This equals 2^32 mod span. For span 6 it is 4, so a low word of 0 to 3 is drawn again.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::UnitFromBits(std::uint32_t bits) noexcept {
    // Every step of 24 bits is exact in a float.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::value() noexcept {
    return UnitFromBits(NextUInt());
}

float Random::Range(float minInclusive, float maxInclusive) noexcept {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
