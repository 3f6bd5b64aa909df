#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BitCast.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Plays a controller on the transforms below its object. Content sets the controller and the
// avatar; game code flips bool parameters and asks for bones. The AnimatorSubsystem steps every
// active, enabled animator after the frame's Updates, with scaled time: a step tests the
// transitions, advances the playing state (and, during a cross-fade, the outgoing one), blends
// and writes the local poses, so a bool set in an Update is acted on in the same frame. With time
// scale or speed 0 nothing moves and no transition starts. A disabled animator or one on an
// inactive object keeps its place and resumes from it when enabled again.
//
// Binding (bone paths and clip targets to transforms, and the rest pose of every animated
// transform) happens once, the first time it is needed after the controller or the avatar was
// set; call Rebind after rebuilding the hierarchy below the animator.
class Animator final : public Behaviour {
public:
    // FNV-1a, 32 bits: the same value on every machine and every run, usable in constant
    // expressions.
    [[nodiscard]] static constexpr int StringToHash(std::string_view name) noexcept {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return BitCast<int>(hash);
    }

    [[nodiscard]] const AnimatorController& runtimeAnimatorController() const noexcept {
        return m_Controller;
    }
    // Starts over in the default state with every parameter at its default.
    void SetRuntimeAnimatorController(AnimatorController controller);
    [[nodiscard]] const Avatar& avatar() const noexcept { return m_Avatar; }
    void SetAvatar(Avatar avatar);
    void Rebind() noexcept { m_BindingDirty = true; }

    // Playback rate of the whole animator, cross-fades included; negative values count as 0.
    [[nodiscard]] float speed() const noexcept { return m_Speed; }
    void SetSpeed(float speed) noexcept { m_Speed = speed > 0.0f ? speed : 0.0f; }

    // A hash (or name) that the controller does not declare is ignored: GetBool reads false, and
    // SetBool writes a warning the first time this animator sees that hash, so a typo shows in
    // the log without flooding it.
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    [[nodiscard]] bool GetBool(int id) const noexcept;
    [[nodiscard]] bool GetBool(std::string_view name) const noexcept { return GetBool(StringToHash(name)); }

    // The transform the avatar maps the bone to, or null when it is unmapped, missing from the
    // hierarchy or destroyed.
    [[nodiscard]] Transform* GetBoneTransform(HumanBodyBones bone);

    // The current state is the one transitions are tested from: during a cross-fade, the state
    // being faded in. Empty without a controller.
    [[nodiscard]] const std::string& GetCurrentStateName() const noexcept;
    [[nodiscard]] bool IsInState(std::string_view name) const noexcept {
        return GetCurrentStateName() == name;
    }
    [[nodiscard]] bool IsInTransition() const noexcept { return m_Fade.active; }
    // Plays of the current state's clip so far (1.5 = one and a half); past 1 on a clip that does
    // not loop, the pose holds its last frame. A state without a clip reads as finished (1).
    [[nodiscard]] float GetCurrentNormalizedTime() const noexcept;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSubsystem;

    using ResolvedState = AnimatorController::ResolvedState;
    using ResolvedTransition = AnimatorController::ResolvedTransition;

    // One step of the given scaled frame time.
    void Advance(float deltaTime);
    void Bind();
    [[nodiscard]] Transform* ResolvePath(std::string_view path) const;
    [[nodiscard]] int ChannelOf(Transform& target);
    [[nodiscard]] const ResolvedTransition* FindReadyTransition() const noexcept;
    [[nodiscard]] bool IsReady(const ResolvedTransition& transition) const noexcept;
    void StartTransition(const ResolvedTransition& transition);
    void EvaluateState(int state, float time, AnimationPose& out) const;
    void WritePose() const;
    [[nodiscard]] const ResolvedState& StateAt(int index) const noexcept;

    AnimatorController m_Controller;
    Avatar m_Avatar;
    float m_Speed = 1.0f;

    std::vector<std::uint8_t> m_Parameters;  // one per controller parameter
    std::vector<int> m_WarnedHashes;

    int m_State = -1;
    float m_StateTime = 0.0f;  // seconds of clip time played in the current state
    struct Fade {
        bool active = false;
        bool fromSnapshot = false;  // fading out of a frozen pose (an interrupted fade)
        int fromState = -1;
        float fromTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
    } m_Fade;

    // Binding.
    bool m_BindingDirty = true;
    std::array<Ref<Transform>, kHumanBoneCount> m_Bones;
    std::vector<Ref<Transform>> m_Channels;             // every transform a clip animates
    std::vector<std::uint8_t> m_ChannelWrites;          // which parts of each channel clips key
    std::vector<std::vector<int>> m_StateTrackChannel;  // per state: channel of each clip track
    AnimationPose m_Rest;                               // channels as they were when bound
    AnimationPose m_Incoming;
    AnimationPose m_Outgoing;
    AnimationPose m_Snapshot;
    AnimationPose m_Result;  // the pose last written
};

}  // namespace engine
