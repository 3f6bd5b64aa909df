// The portable float maths: accurate beside glibc's long double functions, the C standard's
// special values, and the program's own sinf & co. being these (which the physics library binds to).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/PortableMath.h"

namespace {

using engine::portable::Acos;
using engine::portable::Asin;
using engine::portable::Atan;
using engine::portable::Atan2;
using engine::portable::Cbrt;
using engine::portable::Cos;
using engine::portable::Sin;
using engine::portable::Tan;

// Floats apart, counting across zero.
std::int64_t UlpsApart(float a, float b) {
    // Float bits grow with magnitude, but the sign bit makes negatives count the wrong way.
    // Mapping them to 0x80000000 - bits gives one rising integer line: -0.0f (0x80000000) becomes
    // 0, the same as +0.0f, and the smallest negative float (0x80000001) becomes -1. So the
    // smallest floats on either side of zero are 2 apart, and the two zeros are 0 apart. The
    // 64-bit type keeps the subtraction from overflowing.
    const auto ordered = [](float f) {
        const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(f));
        return bits < 0x80000000LL ? bits : 0x80000000LL - bits;
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Tally of one function's results over a set of inputs. A result more than one ulp off is in
// neither count.
struct Accuracy {
    int within = 0;  // nearest float to the long double result
    int off = 0;     // one ulp from it
    // The first input found more than one ulp off, with both results; empty when there is none.
    std::string worst;
};

// Every result within one ulp of glibc's long double function (64-bit mantissa) rounded to float,
// and nearly all of them that float itself.
template <class Ours, class Reference>
void ExpectAccurate(const char* name, const std::vector<float>& inputs, Ours ours, Reference reference) {
    Accuracy accuracy;
    for (const float x : inputs) {
        const float got = ours(x);
        // The reference is evaluated in long double and only then rounded to float, so its own
        // error rarely reaches the last float bit.
        const auto want = static_cast<float>(reference(static_cast<long double>(x)));
        const std::int64_t ulps = UlpsApart(got, want);
        if (ulps == 0) {
            ++accuracy.within;
        } else if (ulps == 1) {
            ++accuracy.off;
        } else if (accuracy.worst.empty()) {
            accuracy.worst =
                std::to_string(x) + " gives " + std::to_string(got) + ", not " + std::to_string(want);
        }
    }
    // Checked once after the loop, so a broken function gives one message rather than one for each
    // of thousands of inputs.
    EXPECT_TRUE(accuracy.worst.empty()) << name << ": " << accuracy.worst;
    // At most one input in 10000 may be an ulp off: 20 of 200000. Multiplying instead of dividing
    // avoids truncation, and even 200000 misses give 2,000,000,000, which still fits a 32-bit int.
    EXPECT_LE(accuracy.off * 10000, static_cast<int>(inputs.size()))
        << name << ": " << accuracy.off << " of " << inputs.size() << " one ulp off";
}

std::vector<float> Uniform(float low, float high, int count) {
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> between(low, high);
    std::vector<float> inputs(static_cast<std::size_t>(count));
    for (float& x : inputs) x = between(random);
    return inputs;
}

// Magnitudes spread over every exponent from 2^-30 to 2^127, both signs.
std::vector<float> AllScales(int count) {
    std::mt19937 random(11);
    // Drawing the bits evenly, rather than the value, gives each exponent an equal share; drawing
    // the value would put nearly all inputs near the top. 0x30800000 is 2^-30 and 0x7f7fffff the
    // largest finite float, so no infinity or NaN comes up.
    std::uniform_int_distribution<std::uint32_t> bits(0x30800000u, 0x7f7fffffu);
    std::vector<float> inputs(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const float x = std::bit_cast<float>(bits(random));
        // Signs alternate by index: even places are positive, odd ones negative.
        inputs[i] = i % 2 == 0 ? x : -x;
    }
    return inputs;
}

TEST(PortableMathTest, AgreesWithLongDoubleToTheUlp) {
    constexpr int kCount = 200000;
    const std::vector<float> angles = Uniform(-10.0f, 10.0f, kCount);
    // The domain of asin and acos; outside it they give NaN, which has no meaningful distance in
    // ulps.
    const std::vector<float> unit = Uniform(-1.0f, 1.0f, kCount);
    const std::vector<float> wide = AllScales(kCount);
    // The references are lambdas because std::sin and its like are overloaded and cannot be
    // deduced as a template argument; the long double parameter picks the overload.
    ExpectAccurate("sin", angles, Sin, [](long double x) { return std::sin(x); });
    ExpectAccurate("cos", angles, Cos, [](long double x) { return std::cos(x); });
    ExpectAccurate("tan", angles, Tan, [](long double x) { return std::tan(x); });
    // Past 2^20 the quadrant comes from 2/pi's own bits.
    ExpectAccurate("sin, any size", wide, Sin, [](long double x) { return std::sin(x); });
    ExpectAccurate("cos, any size", wide, Cos, [](long double x) { return std::cos(x); });
    ExpectAccurate("tan, any size", wide, Tan, [](long double x) { return std::tan(x); });
    ExpectAccurate("asin", unit, Asin, [](long double x) { return std::asin(x); });
    ExpectAccurate("acos", unit, Acos, [](long double x) { return std::acos(x); });
    ExpectAccurate("atan", wide, Atan, [](long double x) { return std::atan(x); });
    ExpectAccurate("cbrt", wide, Cbrt, [](long double x) { return std::cbrt(x); });
    // atan2 over both arguments, each of every scale.
    const std::vector<float> other = AllScales(kCount + 1);
    // Takes two arguments, so it cannot go through ExpectAccurate; the same limits are applied by
    // hand here.
    Accuracy atan2;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // AllScales restarts from the same seed, so other[i] equals wide[i]. Reading one place on,
        // which is why it holds one element more, keeps y and x from being the same number, where
        // the angle would hardly vary.
        const float y = wide[i], x = other[i + 1];
        const std::int64_t ulps = UlpsApart(
            Atan2(y, x),
            static_cast<float>(std::atan2(static_cast<long double>(y), static_cast<long double>(x))));
        EXPECT_LE(ulps, 1) << "atan2(" << y << ", " << x << ")";
        atan2.off += ulps == 1 ? 1 : 0;
    }
    EXPECT_LE(atan2.off * 10000, kCount);
}

TEST(PortableMathTest, SinAndCosComeTogether) {
    for (const float x : Uniform(-1000.0f, 1000.0f, 10000)) {
        float s = 0.0f, c = 0.0f;
        engine::portable::SinCos(x, s, c);
        // Compared as bits, so that a caller may swap the joint call for the separate ones without
        // any change in result, down to the sign of a zero.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s), std::bit_cast<std::uint32_t>(Sin(x))) << x;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c), std::bit_cast<std::uint32_t>(Cos(x))) << x;
    }
}

// The C standard's values at the edges: signed zeros, infinities, NaN, the ends of the domain.
TEST(PortableMathTest, SpecialValuesAreTheStandardOnes) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kPi = 3.14159265358979f;
    constexpr float kHalfPi = 1.57079632679490f;
    struct Case {
        const char* what;
        float got;
        float want;  // NaN: any NaN
    };
    // Covers subnormal input too: 2^-147 lies below the smallest normal float, 2^-126, and its
    // cube root is exactly 2^-49.
    const Case cases[] = {
        {"sin(-0)", Sin(-0.0f), -0.0f},
        {"sin(inf)", Sin(kInf), kNaN},
        {"cos(-0)", Cos(-0.0f), 1.0f},
        {"cos(nan)", Cos(kNaN), kNaN},
        {"tan(-0)", Tan(-0.0f), -0.0f},
        {"tan(-inf)", Tan(-kInf), kNaN},
        {"asin(-0)", Asin(-0.0f), -0.0f},
        {"asin(1)", Asin(1.0f), kHalfPi},
        {"asin(-1)", Asin(-1.0f), -kHalfPi},
        {"asin(1.5)", Asin(1.5f), kNaN},
        {"acos(1)", Acos(1.0f), 0.0f},
        {"acos(-1)", Acos(-1.0f), kPi},
        {"acos(0)", Acos(0.0f), kHalfPi},
        {"acos(-1.01)", Acos(-1.01f), kNaN},
        {"atan(-0)", Atan(-0.0f), -0.0f},
        {"atan(inf)", Atan(kInf), kHalfPi},
        {"atan(-inf)", Atan(-kInf), -kHalfPi},
        {"atan2(0, -0)", Atan2(0.0f, -0.0f), kPi},
        {"atan2(-0, 0)", Atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(-0, -1)", Atan2(-0.0f, -1.0f), -kPi},
        {"atan2(1, 0)", Atan2(1.0f, 0.0f), kHalfPi},
        {"atan2(-1, -0)", Atan2(-1.0f, -0.0f), -kHalfPi},
        {"atan2(inf, inf)", Atan2(kInf, kInf), kPi / 4.0f},
        {"atan2(inf, -inf)", Atan2(kInf, -kInf), 3.0f * kPi / 4.0f},
        {"atan2(-inf, 5)", Atan2(-kInf, 5.0f), -kHalfPi},
        {"atan2(3, inf)", Atan2(3.0f, kInf), 0.0f},
        {"atan2(-3, -inf)", Atan2(-3.0f, -kInf), -kPi},
        {"atan2(nan, 1)", Atan2(kNaN, 1.0f), kNaN},
        {"atan2(-1, -1)", Atan2(-1.0f, -1.0f), -3.0f * kPi / 4.0f},
        {"cbrt(-27)", Cbrt(-27.0f), -3.0f},
        {"cbrt(-0)", Cbrt(-0.0f), -0.0f},
        {"cbrt(-inf)", Cbrt(-kInf), -kInf},
        {"cbrt(2^-147)", Cbrt(0x1p-147f), 0x1p-49f},
    };
    for (const Case& c : cases) {
        // NaN equals nothing, itself included, so it needs its own check, and its sign and payload
        // are left open.
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
        } else {
            // One ulp is allowed because some wanted values are themselves rounded, such as 3.0f *
            // kPi / 4.0f.
            EXPECT_LE(UlpsApart(c.got, c.want), 1) << c.what << " = " << c.got << ", want " << c.want;
            // UlpsApart puts -0.0f and +0.0f at distance 0, so only this check tells sin(-0) = -0
            // from +0.
            EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what;
        }
    }
}

// The names the C library has are the program's own: what calls sinf (the physics library from its
// shared object among them) gets these bits, not glibc's, which differ for a few inputs in a hundred.
TEST(PortableMathTest, TheProgramsLibmFunctionsAreThese) {
    // RTLD_NOLOAD only returns a handle if glibc's maths library is already in the process; it
    // never loads it.
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libm, nullptr) << dlerror();
    using Unary = float (*)(float);
    struct Name {
        const char* symbol;
        Unary ours;
        // Ranges stay inside each domain and, for tan, short of the pole at about 1.5708. A NaN
        // result would count as a difference from glibc even if both gave it.
        float low, high;
    };
    const Name names[] = {{"sinf", Sin, -7.0f, 7.0f},   {"cosf", Cos, -7.0f, 7.0f},
                          {"tanf", Tan, -1.5f, 1.5f},   {"asinf", Asin, -1.0f, 1.0f},
                          {"acosf", Acos, -1.0f, 1.0f}, {"atanf", Atan, -10.0f, 10.0f},
                          {"cbrtf", Cbrt, 0.0f, 100.0f}};
    for (const Name& name : names) {
        // RTLD_DEFAULT searches in the order the dynamic linker uses, so this finds the definition
        // other shared objects bind to. It sees dynamic symbols only, so the program has to export
        // its functions. The lookup through the libm handle below reaches glibc's own version
        // instead.
        const auto program = reinterpret_cast<Unary>(dlsym(RTLD_DEFAULT, name.symbol));
        const auto glibc = reinterpret_cast<Unary>(dlsym(libm, name.symbol));
        ASSERT_NE(program, nullptr) << name.symbol;
        ASSERT_NE(glibc, nullptr) << name.symbol;
        int glibcDiffers = 0;
        for (const float x : Uniform(name.low, name.high, 20000)) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(program(x)), std::bit_cast<std::uint32_t>(name.ours(x)))
                << name.symbol << "(" << x << ")";
            glibcDiffers += program(x) != glibc(x) ? 1 : 0;
        }
        // Else this would not tell the two apart.
        EXPECT_GT(glibcDiffers, 0) << name.symbol;
    }
    // Gives back the reference dlopen took; the library stays loaded for its other users.
    dlclose(libm);
}

}  // namespace
