#pragma once

namespace content {

// The bottle models, registered as object templates under the rule book's bottle names. Each is
// one object carrying the Bottle, its body and its convex hull collider (body and cap), with the
// top marker ("Top", at the cap) as its first child, the grip marker ("Grip") as its second, and
// its drawn cap, water and body after them. Sizes are in metres.
//
// The body's origin is its centre of mass, low in the bottle where the water holds it, so that a
// bottle tilted past its balance topples as a real one does and one standing stays up. Placed
// under a bottle controller on the table top, a model starts standing on the table with its base
// on the table top; that pose is its home.
inline constexpr const char* kSmallBottleModelName = "150 ml";
inline constexpr const char* kLargeBottleModelName = "2000 ml";
inline constexpr float kSmallBottleHeight = 0.12f;
inline constexpr float kSmallBottleRadius = 0.025f;
inline constexpr float kLargeBottleHeight = 0.33f;
inline constexpr float kLargeBottleRadius = 0.05f;
// Both bottles weigh the same, so that one MotionParam.m_ThrowPower (0.02) suits both: a power P
// then leaves the hand at 0.02 P m/s.
inline constexpr float kBottleMass = 1.0f;
// The centre of mass's height above the base, as a share of the bottle's height.
inline constexpr float kBottleCentreOfMassShare = 0.35f;
[[nodiscard]] constexpr float BottleCentreOfMassHeight(float bottleHeight) noexcept {
    return bottleHeight * kBottleCentreOfMassShare;
}

// The rule book's throw powers are tuned for a bottle that leaves the hand with its origin this
// high above the table top. The grip marker is level with the origin, so this is the height of
// the character's hand when it lets go; a different height shifts every landing angle.
inline constexpr float kBottleReleaseHeight = 0.3f;

void RegisterBottleModels();

}  // namespace content
