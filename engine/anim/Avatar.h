#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/anim/HumanBodyBones.h"

namespace engine {

// Where a model keeps its humanoid bones: for each bone, the path of transform names below the
// animator's object ("Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"). Unmapped bones
// have an empty path. The animator resolves the paths against its hierarchy once, not per frame.
class Avatar {
public:
    Avatar() = default;
    Avatar(std::initializer_list<std::pair<HumanBodyBones, std::string>> bonePaths);

    // Throws std::out_of_range for a value that is not a bone.
    void SetBonePath(HumanBodyBones bone, std::string path);
    // Empty when the bone is not mapped (or is not a bone).
    [[nodiscard]] const std::string& BonePath(HumanBodyBones bone) const noexcept;

private:
    std::array<std::string, kHumanBoneCount> m_Paths;
};

}  // namespace engine
