#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/BitCast.h"

namespace engine {

// A 64-bit FNV-1a hash built up value by value, for fingerprints that must be the same with every
// compiler and standard library (std::hash promises neither). Floats go in by their bits, so
// 0.0 and -0.0 differ and a NaN hashes as the NaN it is.
class Fnv1a {
public:
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;

    constexpr void AddByte(std::uint8_t byte) noexcept {
        m_Value ^= byte;
        m_Value *= kPrime;
    }
    // Little-endian byte order, whatever the machine's.
    constexpr void Add(std::uint64_t value, int bytes = 8) noexcept {
        for (int i = 0; i < bytes; ++i) AddByte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    constexpr void Add(std::uint32_t value) noexcept { Add(value, 4); }
    constexpr void Add(std::int32_t value) noexcept { Add(static_cast<std::uint32_t>(value)); }
    constexpr void Add(bool value) noexcept { AddByte(value ? 1 : 0); }
    constexpr void Add(float value) noexcept { Add(BitCast<std::uint32_t>(value)); }
    // The length first, so that "ab" + "c" and "a" + "bc" differ.
    constexpr void Add(std::string_view text) noexcept {
        Add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) AddByte(static_cast<std::uint8_t>(c));
    }

    [[nodiscard]] constexpr std::uint64_t value() const noexcept { return m_Value; }

private:
    std::uint64_t m_Value = kOffsetBasis;
};

}  // namespace engine
