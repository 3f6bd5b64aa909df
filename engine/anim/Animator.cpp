/*
 * Plays a controller's states on the animator's own transform and those below it. Each step starts
 * at most one transition, moves the state and fade clocks on, evaluates the current clip, blends
 * it with the outgoing pose during a fade and writes the result to the transforms. Bind turns
 * bones and paths into numbered channels, the layout shared by all the poses. Changing the
 * controller or avatar only marks the binding dirty; the next step that passes time, or a bone
 * lookup, rebuilds it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <variant>

#include "engine/anim/AnimatorSubsystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Bits of m_ChannelWrites. A part of a transform that no state's clip keys has no bit and is left
// to other code.
constexpr std::uint8_t kWritesRotation = 1;
constexpr std::uint8_t kWritesPosition = 2;

// Frame times summed in floats can fall just short of a fade's duration: at 60 fps a fade of
// 0.8 s would otherwise end on its 49th frame instead of its 48th.
constexpr float kFadeEndSlack = 1e-5f;

}  // namespace

void Animator::SetRuntimeAnimatorController(AnimatorController controller) {
    m_Controller = std::move(controller);
    // The values follow the controller's parameter order, because the index from FindParameter is
    // used on this list too.
    m_Parameters.clear();
    if (m_Controller) {
        for (const auto& p : m_Controller.m_Data->parameters) m_Parameters.push_back(p.defaultValue ? 1 : 0);
    }
    m_WarnedHashes.clear();
    // State indices belong to one controller, so playback starts over at the default state with no
    // fade.
    m_State = m_Controller ? m_Controller.m_Data->defaultState : -1;
    m_StateTime = 0.0f;
    m_Fade = {};
    m_BindingDirty = true;
}

void Animator::SetAvatar(Avatar avatar) {
    m_Avatar = std::move(avatar);
    m_BindingDirty = true;
}

void Animator::SetBool(int id, bool value) {
    const int index = m_Controller.FindParameter(id);
    if (index < 0) {
        // Each unknown hash is reported once per controller, so a call repeated every frame does
        // not flood the log.
        if (std::find(m_WarnedHashes.begin(), m_WarnedHashes.end(), id) == m_WarnedHashes.end()) {
            m_WarnedHashes.push_back(id);
            Debug::LogWarning("Animator '{}': no bool parameter with hash {}; ignored", name(), id);
        }
        return;
    }
    m_Parameters[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool Animator::GetBool(int id) const noexcept {
    const int index = m_Controller.FindParameter(id);
    return index >= 0 && m_Parameters[static_cast<std::size_t>(index)] != 0;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    if (!IsHumanBone(bone)) return nullptr;
    // A lookup may come before the first step or right after SetAvatar, when m_Bones is not yet up
    // to date.
    if (m_BindingDirty) Bind();
    return m_Bones[static_cast<std::size_t>(bone)].Get();
}

const std::string& Animator::GetCurrentStateName() const noexcept {
    static const std::string none;
    return m_State >= 0 ? StateAt(m_State).name : none;
}

float Animator::GetCurrentNormalizedTime() const noexcept {
    if (m_State < 0) return 0.0f;
    const float length = StateAt(m_State).clip.length();
    // The time is not wrapped: 3 s into a 2 s clip gives 1.5, looping or not. A clip without
    // length counts as finished, so it meets exit times up to 1 at once.
    return length > 0.0f ? m_StateTime / length : 1.0f;
}

void Animator::OnEnable() {
    AnimatorSubsystem::Of(Runtime::Current()).Register(*this);
}

void Animator::OnDisable() {
    if (auto* system = Runtime::Current().GetSubsystem<AnimatorSubsystem>()) system->Unregister(*this);
}

const Animator::ResolvedState& Animator::StateAt(int index) const noexcept {
    return m_Controller.m_Data->states[static_cast<std::size_t>(index)];
}

void Animator::Advance(float deltaTime) {
    if (m_State < 0) return;
    // The negated test below stops zero, negative and NaN steps alike.
    const float step = deltaTime * m_Speed;
    // Paused: no time passes, so no transition starts and no pose changes either.
    if (!(step > 0.0f)) return;
    if (m_BindingDirty) Bind();

    // Tested before the clocks move, so exit times are compared with the time reached in the
    // previous step. A state entered here still advances by this whole step.
    if (const ResolvedTransition* transition = FindReadyTransition()) StartTransition(*transition);

    // A state's speed scales its own clock but not the fade's: with a step of 0.02 s and a speed
    // of 2, the clip moves 0.04 s and the fade 0.02 s.
    m_StateTime += step * StateAt(m_State).speed;
    if (m_Fade.active) {
        if (!m_Fade.fromSnapshot) m_Fade.fromTime += step * StateAt(m_Fade.fromState).speed;
        m_Fade.elapsed += step;
        if (m_Fade.elapsed + kFadeEndSlack >= m_Fade.duration) m_Fade = {};
    }

    EvaluateState(m_State, m_StateTime, m_Incoming);
    if (m_Fade.active) {
        const AnimationPose* from = &m_Snapshot;
        if (!m_Fade.fromSnapshot) {
            EvaluateState(m_Fade.fromState, m_Fade.fromTime, m_Outgoing);
            from = &m_Outgoing;
        }
        // StartTransition begins fades only with a positive duration, so the division is defined.
        // At 0.1 s into a 0.4 s fade the new state has a weight of 0.25.
        AnimationPose::Blend(*from, m_Incoming, m_Fade.elapsed / m_Fade.duration, m_Result);
    } else {
        m_Result = m_Incoming;  // same size: copies without allocating
    }
    WritePose();
}

// Order is priority: any-state transitions come before the current state's own, and the first
// ready one in a list wins.
const Animator::ResolvedTransition* Animator::FindReadyTransition() const noexcept {
    for (const ResolvedTransition& t : m_Controller.m_Data->anyStateTransitions) {
        if (IsReady(t)) return &t;
    }
    for (const ResolvedTransition& t : StateAt(m_State).transitions) {
        if (IsReady(t)) return &t;
    }
    return nullptr;
}

bool Animator::IsReady(const ResolvedTransition& transition) const noexcept {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target at every step.
    if (transition.to == m_State && !transition.canTransitionToSelf) return false;
    // A negative exit time means the transition waits for no particular moment.
    if (transition.exitTime >= 0.0f && GetCurrentNormalizedTime() < transition.exitTime) return false;
    for (const auto& c : transition.conditions) {
        if ((m_Parameters[static_cast<std::size_t>(c.parameter)] != 0) != c.value) return false;
    }
    return true;
}

void Animator::StartTransition(const ResolvedTransition& transition) {
    if (transition.duration <= 0.0f) {
        m_Fade = {};
    } else if (m_Fade.active) {
        // Interrupted mid-fade: fade on from what is showing now, so the pose does not jump.
        m_Snapshot = m_Result;
        // fromState and fromTime keep stale values, which are not read while fromSnapshot is set.
        m_Fade.fromSnapshot = true;
        m_Fade.elapsed = 0.0f;
        m_Fade.duration = transition.duration;
    } else {
        m_Fade = {.active = true,
                  .fromSnapshot = false,
                  .fromState = m_State,
                  .fromTime = m_StateTime,
                  .elapsed = 0.0f,
                  .duration = transition.duration};
    }
    // Changed only after the fade has recorded the outgoing state and its time.
    m_State = transition.to;
    m_StateTime = 0.0f;
}

void Animator::EvaluateState(int state, float time, AnimationPose& out) const {
    // Starting from the rest pose gives channels this clip does not key their value from binding,
    // not what another state left in the buffer.
    out = m_Rest;
    StateAt(state).clip.Evaluate(time, out, m_StateTrackChannel[static_cast<std::size_t>(state)]);
}

void Animator::WritePose() const {
    for (std::size_t i = 0; i < m_Channels.size(); ++i) {
        Transform* target = m_Channels[i].Get();
        if (target == nullptr) continue;  // destroyed since binding
        // The bits are gathered over all states, so a channel keyed only by another state is
        // written as well, with its rest value.
        if ((m_ChannelWrites[i] & kWritesRotation) != 0) target->SetLocalRotation(m_Result.rotation(i));
        if ((m_ChannelWrites[i] & kWritesPosition) != 0) target->SetLocalPosition(m_Result.position(i));
    }
}

// Walks down one name at a time: "Arm/Hand" looks for "Arm", then for "Hand" below it. Empty
// segments are skipped, and the walk ends with null as soon as a name is not found.
Transform* Animator::ResolvePath(std::string_view path) const {
    Transform* current = &transform();
    while (current != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (!segment.empty()) current = current->Find(segment);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

// A transform gets one channel however many tracks reach it, by bone or by path. That lets
// different states blend on it.
int Animator::ChannelOf(Transform& target) {
    for (std::size_t i = 0; i < m_Channels.size(); ++i) {
        if (m_Channels[i].Get() == &target) return static_cast<int>(i);
    }
    m_Channels.emplace_back(&target);
    m_ChannelWrites.push_back(0);
    return static_cast<int>(m_Channels.size() - 1);
}

void Animator::Bind() {
    m_BindingDirty = false;
    // Bones come first because the humanoid tracks below read m_Bones. A bone the avatar gives no
    // path for stays null without a warning.
    for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
        const auto bone = static_cast<HumanBodyBones>(b);
        const std::string& path = m_Avatar.BonePath(bone);
        Transform* found = path.empty() ? nullptr : ResolvePath(path);
        if (!path.empty() && found == nullptr) {
            Debug::LogWarning("Animator '{}': bone {} not found at '{}'", name(), HumanBoneName(bone), path);
        }
        m_Bones[b] = found;
    }

    m_Channels.clear();
    m_ChannelWrites.clear();
    m_StateTrackChannel.assign(static_cast<std::size_t>(m_Controller.stateCount()), {});
    for (std::size_t s = 0; s < m_StateTrackChannel.size(); ++s) {
        const AnimationClip& clip = StateAt(static_cast<int>(s)).clip;
        const auto& tracks = clip.tracks();
        std::vector<int>& channels = m_StateTrackChannel[s];
        // The list stays parallel to the clip's tracks; -1 marks a track without a target, which
        // Evaluate skips.
        channels.assign(tracks.size(), -1);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const AnimationTrack& track = tracks[i];
            Transform* target = std::visit(
                [this](const auto& t) -> Transform* {
                    if constexpr (std::is_same_v<std::decay_t<decltype(t)>, HumanBodyBones>) {
                        return IsHumanBone(t) ? m_Bones[static_cast<std::size_t>(t)].Get() : nullptr;
                    } else {
                        return ResolvePath(t);
                    }
                },
                track.target);
            if (target == nullptr) {
                const std::string what =
                    std::holds_alternative<HumanBodyBones>(track.target)
                        ? std::string(HumanBoneName(std::get<HumanBodyBones>(track.target)))
                        : "'" + std::get<std::string>(track.target) + "'";
                Debug::LogWarning("Animator '{}': clip '{}' animates {}, which it cannot find; skipped",
                                  name(), clip.name(), what);
                continue;
            }
            const int channel = ChannelOf(*target);
            channels[i] = channel;
            if (!track.rotationKeys.empty())
                m_ChannelWrites[static_cast<std::size_t>(channel)] |= kWritesRotation;
            if (!track.positionKeys.empty())
                m_ChannelWrites[static_cast<std::size_t>(channel)] |= kWritesPosition;
        }
    }

    const std::size_t count = m_Channels.size();
    // The rest pose is what the transforms hold at this moment. All poses get the same channel
    // count, as Blend requires.
    m_Rest.Resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Transform& t = *m_Channels[i].Get();
        m_Rest.SetRotation(i, t.localRotation());
        m_Rest.SetPosition(i, t.localPosition());
    }
    m_Incoming.Resize(count);
    m_Outgoing.Resize(count);
    m_Snapshot.Resize(count);
    // A transition that interrupts a fade right after binding copies m_Result into the snapshot,
    // so it must already have the new layout.
    m_Result = m_Rest;
    // A frozen pose from before binding has the old channel layout.
    if (m_Fade.fromSnapshot) m_Fade = {};
}

}  // namespace engine
