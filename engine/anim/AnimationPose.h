#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Local rotations and positions of a fixed set of transforms (channels). An animator sizes its
// poses once when it binds, then evaluates clips into them every frame without allocating.
class AnimationPose {
public:
    AnimationPose() = default;
    explicit AnimationPose(std::size_t channelCount) { Resize(channelCount); }

    // New channels start at the identity rotation and the origin.
    void Resize(std::size_t channelCount);
    [[nodiscard]] std::size_t size() const noexcept { return m_Rotations.size(); }

    [[nodiscard]] const Quaternion& rotation(std::size_t channel) const { return m_Rotations[channel]; }
    [[nodiscard]] const Vector3& position(std::size_t channel) const { return m_Positions[channel]; }
    void SetRotation(std::size_t channel, const Quaternion& q) { m_Rotations[channel] = q; }
    void SetPosition(std::size_t channel, const Vector3& p) { m_Positions[channel] = p; }

    // out = from at weight 0, to at weight 1 (clamped); out may be either input. All three must
    // have the same size.
    static void Blend(const AnimationPose& from, const AnimationPose& to, float weight, AnimationPose& out);

private:
    std::vector<Quaternion> m_Rotations;
    std::vector<Vector3> m_Positions;
};

}  // namespace engine
