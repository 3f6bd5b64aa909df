#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The table the duel is played on: a static box tagged "Ground", standing on its object's
// origin, so that its top lies kTableTopHeight above it. Sizes are in metres.
inline constexpr const char* kTableTemplateName = "Table";
inline constexpr float kTableTopHeight = 0.75f;
inline constexpr engine::Vector3 kTableSize{1.6f, kTableTopHeight, 0.9f};

engine::GameObject& BuildTable(engine::Transform* parent = nullptr);
// Registers BuildTable as the object template "Table".
void RegisterTableModel();

}  // namespace content
