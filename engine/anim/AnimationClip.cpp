/*
 * Builds immutable clip data from a definition and samples it into poses. The constructor checks,
 * sorts and normalises the keys once, so that evaluation can rely on their order. Evaluation maps
 * the playing time into the clip, interpolates each track between the keys around that time and
 * writes the value to the channel the caller's mapping names. A clip without data leaves the pose
 * untouched.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace engine {

namespace {

// Times are checked before sorting because a NaN would break the ordering that the sort and
// Sample's binary search need. The sort is stable, so two keys at the same time keep their given
// order and make a jump from the first to the second.
template <class Key>
void SortAndCheck(std::vector<Key>& keys, const std::string& clipName) {
    for (const Key& k : keys) {
        if (!std::isfinite(k.time)) {
            throw std::invalid_argument("AnimationClip '" + clipName + "': a key time is not finite");
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The two keys around t and the fraction between them; constant outside the keyed range.
template <class Key>
auto Sample(const std::vector<Key>& keys, float t, auto interpolate) {
    // The keys must not be empty. After these two returns t lies strictly between the first and
    // last key, so the search below finds a key that has another before it.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float value, const Key& k) { return value < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // Keys at 0.2 s and 0.6 s sampled at 0.3 s give a span of 0.4 and a fraction of 0.25.
    const float f = span > 0.0f ? (t - prev->time) / span : 1.0f;
    return interpolate(prev->value, next->value, f);
}

}  // namespace

AnimationClip::AnimationClip(Definition definition) {
    if (!std::isfinite(definition.length) || definition.length < 0.0f) {
        throw std::invalid_argument("AnimationClip '" + definition.name +
                                    "': length must be finite and not negative");
    }
    for (AnimationTrack& track : definition.tracks) {
        SortAndCheck(track.rotationKeys, definition.name);
        for (RotationKey& k : track.rotationKeys) k.value = NormalizeRotation(k.value);
        SortAndCheck(track.positionKeys, definition.name);
    }
    auto data = std::make_shared<Data>();
    data->name = std::move(definition.name);
    data->length = definition.length;
    data->loop = definition.loop;
    data->tracks = std::move(definition.tracks);
    // A stored 0, 1, 2... mapping lets the shorter Evaluate call the general one without
    // allocating.
    data->identityChannels.resize(data->tracks.size());
    std::iota(data->identityChannels.begin(), data->identityChannels.end(), 0);
    m_Data = std::move(data);
}

const std::string& AnimationClip::name() const noexcept {
    static const std::string none;
    return m_Data ? m_Data->name : none;
}

const std::vector<AnimationTrack>& AnimationClip::tracks() const noexcept {
    static const std::vector<AnimationTrack> none;
    return m_Data ? m_Data->tracks : none;
}

float AnimationClip::LocalTime(float time) const noexcept {
    const float length = this->length();
    if (length <= 0.0f || !std::isfinite(time)) return 0.0f;
    if (!isLooping()) return std::clamp(time, 0.0f, length);
    // fmod keeps the sign of the time: in a 2 s loop, -0.5 stays -0.5, and adding the length gives
    // 1.5.
    float t = std::fmod(time, length);
    if (t < 0.0f) t += length;
    return t >= length ? 0.0f : t;  // fmod of a value just below a multiple can round up
}

void AnimationClip::Evaluate(float time, AnimationPose& pose, std::span<const int> channelOfTrack) const {
    if (!m_Data) return;
    const float t = LocalTime(time);
    const std::size_t count = std::min(channelOfTrack.size(), m_Data->tracks.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int channel = channelOfTrack[i];
        if (channel < 0 || static_cast<std::size_t>(channel) >= pose.size()) continue;
        const auto c = static_cast<std::size_t>(channel);
        const AnimationTrack& track = m_Data->tracks[i];
        if (!track.rotationKeys.empty()) {
            // Slerp between keys keeps the angle moving at the keyed rate, so a hand is where the
            // content put it at a given moment of the throw.
            pose.SetRotation(
                c, Sample(track.rotationKeys, t, [](const Quaternion& a, const Quaternion& b, float f) {
                    // slerp takes the shorter way round, so a turn of more than 180 degrees needs
                    // keys in between.
                    return glm::slerp(a, b, f);
                }));
        }
        if (!track.positionKeys.empty()) {
            pose.SetPosition(
                c, Sample(track.positionKeys, t,
                          [](const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; }));
        }
    }
}

void AnimationClip::Evaluate(float time, AnimationPose& pose) const {
    if (m_Data) Evaluate(time, pose, m_Data->identityChannels);
}

}  // namespace engine
