#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientKey {
    float time = 0.0f;  // 0..1
    Color color;        // alpha included
};

// Colour and alpha over a normalised time, linear between keys and constant beyond the first and
// the last. The default gradient is opaque white, which leaves a colour it multiplies unchanged.
class Gradient {
public:
    Gradient() = default;
    // Throws std::invalid_argument when there are no keys; the keys are sorted by time.
    explicit Gradient(std::vector<GradientKey> keys);

    // Blends between two colours over the whole range.
    [[nodiscard]] static Gradient Between(const Color& from, const Color& to);

    [[nodiscard]] Color Evaluate(float time) const noexcept;
    [[nodiscard]] const std::vector<GradientKey>& keys() const noexcept { return m_Keys; }

private:
    std::vector<GradientKey> m_Keys;
};

}  // namespace engine
