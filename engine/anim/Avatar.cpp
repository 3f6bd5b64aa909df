/*
 * Keeps one hierarchy path per humanoid bone in an array indexed by the enum value, range-checked
 * on both writing and reading.
 */
#include "engine/anim/Avatar.h"

#include <stdexcept>

namespace engine {

Avatar::Avatar(std::initializer_list<std::pair<HumanBodyBones, std::string>> bonePaths) {
    // A bone listed twice keeps its last path.
    for (const auto& [bone, path] : bonePaths) SetBonePath(bone, path);
}

void Avatar::SetBonePath(HumanBodyBones bone, std::string path) {
    if (!IsHumanBone(bone)) {
        throw std::out_of_range("Avatar::SetBonePath: " + std::to_string(static_cast<int>(bone)) +
                                " is not a humanoid bone");
    }
    m_Paths[static_cast<std::size_t>(bone)] = std::move(path);
}

const std::string& Avatar::BonePath(HumanBodyBones bone) const noexcept {
    // Static, so the returned reference outlives the call.
    static const std::string unmapped;
    return IsHumanBone(bone) ? m_Paths[static_cast<std::size_t>(bone)] : unmapped;
}

}  // namespace engine
