#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve through keyframes with Hermite tangents, evaluated at a time; constant before the
// first key and after the last. An empty curve evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    [[nodiscard]] float Evaluate(float time) const noexcept;
    [[nodiscard]] const std::vector<Keyframe>& keys() const noexcept { return m_Keys; }
    [[nodiscard]] int length() const noexcept { return static_cast<int>(m_Keys.size()); }

    // A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> m_Keys;  // sorted by time
};

}  // namespace engine
