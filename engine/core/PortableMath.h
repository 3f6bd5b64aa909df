#pragma once

// The float functions on which the C libraries the game runs on disagree in the last bit: glibc
// on the desktop and emscripten's musl in the browser round sin, cos, tan, asin, acos, atan, atan2
// and cbrt differently for a few inputs in a hundred, and one such bit in an animation's slerp was
// enough for a seeded match to reach other states in the page than on the desktop. These compute
// each in double from IEEE arithmetic alone (+, -, *, /, sqrt and exact rounding steps), then
// round once to float, so they give the same bits on every machine; within one ulp of the exact
// value, and almost always its nearest float.
//
// The program's own sinf & co. are these (PortableLibm.cpp): the game's calls, glm's and the
// physics library's all reach them. exp, log and pow need nothing of the kind: both libraries
// compute them the same way.
namespace engine::portable {

[[nodiscard]] float Sin(float x) noexcept;
[[nodiscard]] float Cos(float x) noexcept;
void SinCos(float x, float& sin, float& cos) noexcept;
[[nodiscard]] float Tan(float x) noexcept;
[[nodiscard]] float Asin(float x) noexcept;
[[nodiscard]] float Acos(float x) noexcept;
[[nodiscard]] float Atan(float x) noexcept;
[[nodiscard]] float Atan2(float y, float x) noexcept;
[[nodiscard]] float Cbrt(float x) noexcept;

}  // namespace engine::portable
