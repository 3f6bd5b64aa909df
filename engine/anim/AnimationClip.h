#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimationTrack.h"

namespace engine {

// A handle to immutable keyframe data: copying it shares the data, so content can build a clip
// once and hand it to every controller that plays it. A default-constructed clip is empty.
class AnimationClip {
public:
    struct Definition {
        std::string name{};
        float length = 0.0f;  // seconds
        bool loop = false;    // wrap past the end instead of holding the last pose
        std::vector<AnimationTrack> tracks{};
    };

    AnimationClip() = default;
    // Sorts each track's keys by time. Throws std::invalid_argument for a negative or non-finite
    // length or a non-finite key time.
    explicit AnimationClip(Definition definition);

    [[nodiscard]] explicit operator bool() const noexcept { return m_Data != nullptr; }
    [[nodiscard]] const std::string& name() const noexcept;
    [[nodiscard]] float length() const noexcept { return m_Data ? m_Data->length : 0.0f; }
    [[nodiscard]] bool isLooping() const noexcept { return m_Data && m_Data->loop; }
    [[nodiscard]] const std::vector<AnimationTrack>& tracks() const noexcept;

    // The time within the clip that a playing time maps to: wrapped into [0, length) when looping,
    // clamped into [0, length] otherwise.
    [[nodiscard]] float LocalTime(float time) const noexcept;

    // Writes track i into channel channelOfTrack[i]; tracks mapped to a negative or out-of-range
    // channel are skipped, as are the rotation or position of a track without such keys, so the
    // pose keeps what it held there.
    void Evaluate(float time, AnimationPose& pose, std::span<const int> channelOfTrack) const;
    // Track i into channel i.
    void Evaluate(float time, AnimationPose& pose) const;

private:
    struct Data {
        std::string name{};
        float length = 0.0f;
        bool loop = false;
        std::vector<AnimationTrack> tracks;
        std::vector<int> identityChannels;
    };
    std::shared_ptr<const Data> m_Data;
};

}  // namespace engine
