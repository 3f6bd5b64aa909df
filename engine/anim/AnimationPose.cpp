#include "engine/anim/AnimationPose.h"

#include <cassert>

namespace engine {

void AnimationPose::Resize(std::size_t channelCount) {
    m_Rotations.resize(channelCount, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    m_Positions.resize(channelCount, Vector3(0.0f));
}

void AnimationPose::Blend(const AnimationPose& from, const AnimationPose& to, float weight,
                          AnimationPose& out) {
    assert(from.size() == to.size() && out.size() == to.size());
    const float w = Mathf::Clamp01(weight);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Normalised lerp: the fade weight is a mix, not a timing, so slerp's constant speed buys nothing.
        out.m_Rotations[i] = Lerp(from.m_Rotations[i], to.m_Rotations[i], w);
        out.m_Positions[i] = Lerp(from.m_Positions[i], to.m_Positions[i], w);
    }
}

}  // namespace engine
