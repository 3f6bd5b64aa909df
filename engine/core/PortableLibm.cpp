// The program's own sinf, cosf, sincosf, tanf, asinf, acosf, atanf, atan2f and cbrtf, in place of
// the C library's: every call reaches engine::portable's, whoever makes it. That is the point:
// glm's slerp and angleAxis call them inside its headers, and the physics library inside its own
// code (on the desktop Debian's shared Bullet, whose calls bind to these because the program
// exports them; in the browser Bullet compiled into the same module). Nothing here includes the
// C library's maths header, whose declarations of the same names would not match these.
#include "engine/core/PortableMath.h"

extern "C" {

float sinf(float x) {
    return engine::portable::Sin(x);
}

float cosf(float x) {
    return engine::portable::Cos(x);
}

// GCC merges a sinf and a cosf of one argument into this.
void sincosf(float x, float* sin, float* cos) {
    engine::portable::SinCos(x, *sin, *cos);
}

float tanf(float x) {
    return engine::portable::Tan(x);
}

float asinf(float x) {
    return engine::portable::Asin(x);
}

float acosf(float x) {
    return engine::portable::Acos(x);
}

float atanf(float x) {
    return engine::portable::Atan(x);
}

float atan2f(float y, float x) {
    return engine::portable::Atan2(y, x);
}

float cbrtf(float x) {
    return engine::portable::Cbrt(x);
}

}  // extern "C"
