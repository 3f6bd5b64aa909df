/*
 * Evaluates a colour ramp by binary search over keys that the constructor sorts once, which
 * Evaluate relies on.
 */
#include "engine/fx/Gradient.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Gradient::Gradient(std::vector<GradientKey> keys) : m_Keys(std::move(keys)) {
    if (m_Keys.empty()) throw std::invalid_argument("a gradient needs at least one key");
    // Stable, so keys sharing a time keep their given order, and two such keys make a hard step
    // from the first colour to the second.
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Gradient Gradient::Between(const Color& from, const Color& to) {
    return Gradient({{0.0f, from}, {1.0f, to}});
}

Color Gradient::Evaluate(float time) const noexcept {
    // Only a gradient without keys, such as a default-constructed one, gets here.
    if (m_Keys.empty()) return Color{};
    if (time <= m_Keys.front().time) return m_Keys.front().color;
    if (time >= m_Keys.back().time) return m_Keys.back().color;
    // With keys at 0, 0.5 and 1, time 0.5 finds next at 1 and k0 at 0.5, so t is 0.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                       [](float t, const GradientKey& k) { return t < k.time; });
    const GradientKey& k1 = *next;
    const GradientKey& k0 = *(next - 1);
    const float t = Mathf::InverseLerp(k0.time, k1.time, time);
    return {Mathf::Lerp(k0.color.r, k1.color.r, t), Mathf::Lerp(k0.color.g, k1.color.g, t),
            Mathf::Lerp(k0.color.b, k1.color.b, t), Mathf::Lerp(k0.color.a, k1.color.a, t)};
}

}  // namespace engine
