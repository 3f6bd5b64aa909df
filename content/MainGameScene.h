#pragma once

#include "engine/core/Math.h"

namespace content {

inline constexpr const char* kMainGameSceneName = "MainGame";

// The duel's layout in metres: the table stands on the origin with its long side along X; the
// player sits on the -Z side facing +Z, the opponent on the +Z side facing the player. Each
// bottle's home is on the table top where its thrower's clips reach for it, and each bottle lands
// in its thrower's half of the table.
inline constexpr engine::Vector3 kPlayerCharaPosition{0.0f, 0.0f, -0.61f};
inline constexpr engine::Vector3 kEnemyCharaPosition{0.0f, 0.0f, 0.61f};

// Registers the main game scene: the table with both characters and their bottles, the camera
// and the light, the battle HUD on a canvas seen through the camera, the touch controller and the
// scene's controller, which leads back to the game setting scene. Building it needs the shared
// parameter assets loaded.
void RegisterMainGameScene();

}  // namespace content
