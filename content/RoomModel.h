#pragma once

namespace content {

// The room around the table: a floor at height 0 and four walls kRoomWallDistance from the table's
// centre. Sizes are in metres.
inline constexpr float kRoomWallDistance = 2.6f;
inline constexpr float kRoomWallHeight = 6.0f;

// Slabs under the floor and behind each wall, not tagged "Ground": a bottle that falls there has
// already been judged on the table, and comes to rest instead of falling for ever.
void BuildRoomColliders();

}  // namespace content
