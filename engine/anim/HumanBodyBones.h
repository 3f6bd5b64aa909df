#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// The humanoid bones an avatar can map to transforms; game code asks an animator for a bone by
// this name instead of knowing how a model's hierarchy is laid out.
enum class HumanBodyBones : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LastBone,  // the count, not a bone
};

inline constexpr std::size_t kHumanBoneCount = static_cast<std::size_t>(HumanBodyBones::LastBone);

[[nodiscard]] constexpr bool IsHumanBone(HumanBodyBones bone) noexcept {
    return static_cast<int>(bone) >= 0 && static_cast<int>(bone) < static_cast<int>(kHumanBoneCount);
}

// For log lines; "?" for anything that is not a bone.
[[nodiscard]] constexpr std::string_view HumanBoneName(HumanBodyBones bone) noexcept {
    constexpr std::array<std::string_view, kHumanBoneCount> names = {
        "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
        "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
        "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    return IsHumanBone(bone) ? names[static_cast<std::size_t>(bone)] : std::string_view("?");
}

}  // namespace engine
