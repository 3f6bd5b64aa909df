#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Math.h"

namespace engine {

struct RotationKey {
    float time = 0.0f;  // seconds into the clip
    Quaternion value{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PositionKey {
    float time = 0.0f;
    Vector3 value{0.0f};
};

// The keys of one animated transform in a clip. The target is a humanoid bone (found through the
// animator's avatar, so one clip fits every model with that bone) or a path of transform names
// below the animator's object ("" is the animator's own transform). Every member has an
// initialiser so that content can name only the fields it sets.
struct AnimationTrack {
    std::variant<HumanBodyBones, std::string> target = HumanBodyBones::Hips;
    std::vector<RotationKey> rotationKeys{};  // local rotation; none leaves the rotation alone
    std::vector<PositionKey> positionKeys{};  // local position; none leaves the position alone
};

}  // namespace engine
