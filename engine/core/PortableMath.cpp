#include "engine/core/PortableMath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::portable {

namespace {

// pi/2 in three parts: the first two of 33 bits, so that k times either is exact for k < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kSixthPi = 0x1.0c152382d7366p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kSqrt3 = 0x1.bb67ae8584caap+0;
// Beyond this the quadrant takes more bits of pi than a double holds.
constexpr float kShortReductionLimit = 0x1p20f;

// The first 256 bits of 2/pi, for reducing large arguments.
constexpr std::array<std::uint32_t, 8> kTwoOverPiBits{0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
                                                      0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561};

// An argument as r + quadrant * pi/2, with |r| <= pi/4.
struct Reduced {
    double r;
    unsigned quadrant;
};

// The bit of 2/pi at `position` after the binary point (counted from 1); 0 before the point.
unsigned TwoOverPiBit(int position) {
    if (position < 1) return 0;
    const int index = position - 1;
    return (kTwoOverPiBits[static_cast<std::size_t>(index / 32)] >> (31 - index % 32)) & 1u;
}

// For |x| >= 2^20: x = m * 2^e exactly, and only the bits of 2/pi from e - 1 on reach x * 2/pi
// modulo 4 (the earlier ones make multiples of 4). With W their next 96 bits, x * 2/pi is m * W
// / 2^94 modulo 4, to 2^-70; m * W in 32-bit limbs.
Reduced ReduceLong(float x) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int e = static_cast<int>((bits >> 23) & 0xff) - 150;
    const std::uint64_t m = (bits & 0x7fffff) | 0x800000;
    std::array<std::uint64_t, 3> window{};  // most significant first
    for (int i = 0; i < 96; ++i) {
        std::uint64_t& word = window[static_cast<std::size_t>(i / 32)];
        word = (word << 1) | TwoOverPiBit(e - 1 + i);
    }
    const std::uint64_t p0 = m * window[2];
    const std::uint64_t p1 = m * window[1] + (p0 >> 32);
    const std::uint64_t p2 = m * window[0] + (p1 >> 32);
    const std::uint64_t limb0 = p0 & 0xffffffffu, limb1 = p1 & 0xffffffffu, limb2 = p2 & 0xffffffffu;
    // Bits 95 and 94 of the product are the quadrant, bits 93 down the fraction of a quarter turn.
    unsigned quadrant = static_cast<unsigned>((limb2 >> 30) & 3u);
    const std::uint64_t fraction = ((limb2 & 0x3fffffffu) << 34) | (limb1 << 2) | (limb0 >> 30);
    double f = static_cast<double>(fraction) * 0x1p-64;
    if (f >= 0.5) {
        f -= 1.0;
        ++quadrant;
    }
    // -x is -r in the opposite quadrant.
    if ((bits >> 31) != 0) return {-f * kHalfPi, (4u - quadrant) & 3u};
    return {f * kHalfPi, quadrant & 3u};
}

Reduced Reduce(float x) {
    if (std::fabs(x) >= kShortReductionLimit) return ReduceLong(x);
    const double xd = x;
    const double k = std::nearbyint(xd * kTwoOverPi);
    const double r = ((xd - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    return {r, static_cast<unsigned>(static_cast<std::int64_t>(k) & 3)};
}

// Taylor series on |r| <= pi/4, to well under a double's rounding.
double SinKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    for (const double c : {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                           -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0})
        p = p * r2 + c;
    return r + r * r2 * p;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double p = -1.0 / 6402373705728000.0;  // -1/18!
    for (const double c : {1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0,
                           1.0 / 40320.0, -1.0 / 720.0, 1.0 / 24.0})
        p = p * r2 + c;
    return 1.0 - 0.5 * r2 + r2 * r2 * p;
}

struct SinCosD {
    double sin;
    double cos;
};

SinCosD SinCosOf(float x) {
    const Reduced reduced = Reduce(x);
    const double s = SinKernel(reduced.r);
    const double c = CosKernel(reduced.r);
    switch (reduced.quadrant) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

// atan on [0, 1]: about pi/6 when past tan(pi/12), then a series on |u| <= 2 - sqrt(3).
double AtanUnit(double t) {
    double offset = 0.0;
    if (t > 2.0 - kSqrt3) {
        t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
        offset = kSixthPi;
    }
    const double t2 = t * t;
    double p = 0.0;
    for (int n = 14; n >= 1; --n) p = p * t2 + ((n % 2 == 0) ? 1.0 : -1.0) / (2 * n + 1);
    return offset + (t + t * t2 * p);
}

// atan2 of finite values, not both zero.
double Atan2D(double y, double x) {
    const double ay = std::fabs(y), ax = std::fabs(x);
    double angle = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (std::signbit(x)) angle = kPi - angle;
    return std::copysign(angle, y);
}

}  // namespace

float Sin(float x) noexcept {
    if (!std::isfinite(x)) return x - x;
    if (x == 0.0f) return x;  // keeps the sign of zero
    return static_cast<float>(SinCosOf(x).sin);
}

float Cos(float x) noexcept {
    if (!std::isfinite(x)) return x - x;
    return static_cast<float>(SinCosOf(x).cos);
}

void SinCos(float x, float& sin, float& cos) noexcept {
    if (!std::isfinite(x)) {
        sin = cos = x - x;
        return;
    }
    if (x == 0.0f) {
        sin = x;
        cos = 1.0f;
        return;
    }
    const SinCosD both = SinCosOf(x);
    sin = static_cast<float>(both.sin);
    cos = static_cast<float>(both.cos);
}

float Tan(float x) noexcept {
    if (!std::isfinite(x)) return x - x;
    if (x == 0.0f) return x;
    const Reduced reduced = Reduce(x);
    const double s = SinKernel(reduced.r);
    const double c = CosKernel(reduced.r);
    return static_cast<float>((reduced.quadrant & 1u) == 0 ? s / c : -c / s);
}

float Asin(float x) noexcept {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return x;  // keeps the sign of zero
    const double xd = x;
    return static_cast<float>(Atan2D(xd, std::sqrt((1.0 - xd) * (1.0 + xd))));
}

float Acos(float x) noexcept {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    const double xd = x;
    return static_cast<float>(Atan2D(std::sqrt((1.0 - xd) * (1.0 + xd)), xd));
}

float Atan(float x) noexcept {
    if (std::isnan(x) || x == 0.0f) return x;
    if (std::isinf(x)) return static_cast<float>(std::copysign(kHalfPi, x));
    return static_cast<float>(Atan2D(x, 1.0));
}

float Atan2(float y, float x) noexcept {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double angle = std::signbit(x) ? kPi : 0.0;
    if (y == 0.0f) return static_cast<float>(std::copysign(angle, y));
    if (std::isinf(y)) {
        const double towards = std::isinf(x) ? (std::signbit(x) ? 3.0 * kPi / 4.0 : kPi / 4.0) : kHalfPi;
        return static_cast<float>(std::copysign(towards, y));
    }
    if (x == 0.0f) return static_cast<float>(std::copysign(kHalfPi, y));
    if (std::isinf(x)) return static_cast<float>(std::copysign(angle, y));
    return static_cast<float>(Atan2D(y, x));
}

float Cbrt(float x) noexcept {
    if (!std::isfinite(x) || x == 0.0f) return x + x;
    // |x| = f * 2^(3q + rest) with f in [0.5, 1): the root of f * 2^rest, in [0.79, 1.59), times 2^q.
    int exponent = 0;
    const double f = std::frexp(std::fabs(static_cast<double>(x)), &exponent);
    int q = exponent / 3, rest = exponent % 3;
    if (rest < 0) {
        rest += 3;
        --q;
    }
    const double a = std::ldexp(f, rest);
    // A line through the ends' roots is within 11 % of it; each Newton step squares the error.
    double y = 0.7937005259840998 + 0.2266572788 * (a - 0.5);
    for (int i = 0; i < 6; ++i) y = (2.0 * y + a / (y * y)) / 3.0;
    return static_cast<float>(std::copysign(std::ldexp(y, q), static_cast<double>(x)));
}

}  // namespace engine::portable
