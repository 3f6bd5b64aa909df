/*
 * Packs six axis locks into one byte, a bit each, and gives the scoped enum the bitwise operators
 * it lacks by itself, so sets combine without casts by the caller.
 */
#pragma once

#include <cstdint>

namespace engine {

// Axes along or about which a rigidbody may not move, in world space. Combine with | and test
// with HasAll.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) noexcept {
    // The mask drops the two bits no axis uses, so a complement stays within FreezeAll:
    // ~FreezePositionY is 63 - 2 = 61, and ~FreezeAll equals None.
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) &
                                             static_cast<std::uint8_t>(RigidbodyConstraints::FreezeAll));
}
[[nodiscard]] constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) noexcept {
    // A partial match fails: FreezeRotationX (8) against FreezeRotation (56) leaves 8, not 56.
    // Passing None as flags gives true for every set.
    return (set & flags) == flags;
}

}  // namespace engine
