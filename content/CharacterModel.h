#pragma once

#include <array>

#include "content/BottleModels.h"
#include "content/TableModel.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The characters at the table, built from primitives on a humanoid skeleton and registered as
// object templates: the player's look and one look per opponent level (the rule book names the
// level's template as its model). Each root carries the Animator with the shared controller and
// avatar; sizes are in metres.
//
// Layout: a model stands on the floor the table stands on, facing +Z in its own frame, its right
// hand on the -X side. The clips are authored for a bottle whose home pose lies kCharaBottleHome
// in that frame: the pickup brings the right hand down to it, and the throw holds the hand still,
// kTableTopHeight + kBottleReleaseHeight above the floor (the release height the throw powers are
// tuned for), from kThrowReleaseStart to kThrowReleaseEnd into the throw. MotionParam's
// BottleShotTime must fall inside that window, a frame or two before its end.
inline constexpr const char* kPlayerCharaModelName = "Chara Player";
inline constexpr const char* kEasyCharaModelName = "Chara Easy";
inline constexpr const char* kNormalCharaModelName = "Chara Normal";
inline constexpr const char* kHardCharaModelName = "Chara Hard";
inline constexpr std::array kEnemyCharaModelNames = {kEasyCharaModelName, kNormalCharaModelName,
                                                     kHardCharaModelName};

inline constexpr engine::Vector3 kCharaBottleHome{-0.17f, kTableTopHeight, 0.36f};
inline constexpr float kThrowReleaseStart = 0.42f;
inline constexpr float kThrowReleaseEnd = 0.62f;
inline constexpr float kCharaReleaseHandHeight = kTableTopHeight + kBottleReleaseHeight;
// Where a scene puts a character's emoji anchor, in the character's frame: above the head and a
// little in front of it, where the battle camera, seeing the table from the side, shows it over
// the character's own half of the table and well above either bottle resting on it.
inline constexpr engine::Vector3 kCharaEmojiAnchor{0.0f, 1.48f, 0.3f};

// The states of the controller, one per clip, entered while their bool parameter is on.
inline constexpr const char* kCharaIdleState = "Idle";
inline constexpr const char* kCharaPickupState = "Pickup";
inline constexpr const char* kCharaThrowState = "Throw";
inline constexpr const char* kCharaVictoryState = "Victory";
inline constexpr const char* kCharaDefeatState = "Defeat";
inline constexpr const char* kCharaSuccessState = "Success";
inline constexpr const char* kCharaFailureState = "Failure";

// The shared controller: six bool parameters "Pickup", "Throw", "Victory", "Defeat", "Success"
// and "Failure", each leading into its clip from any state; with all off the character idles.
[[nodiscard]] const engine::AnimatorController& CharaAnimatorController();
// Bone paths below the model's root: "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand" and
// the rest of the humanoid skeleton.
[[nodiscard]] const engine::Avatar& CharaAvatar();

void RegisterCharacterModels();

}  // namespace content
