/*
 * Checks that enum values turn into names and names into values, using a small local enum.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/EnumName.h"

namespace {

enum class Fill : std::uint8_t { Empty, Half, Full };

// The names must stand in enumerator order. The unnamed parameter only selects the overload, and
// the static array keeps the returned span valid after the call.
std::span<const std::string_view> EnumNames(Fill) noexcept {
    static constexpr std::array<std::string_view, 3> kNames{"Empty", "Half", "Full"};
    return kNames;
}

TEST(EnumNameTest, MembersGoByTheirNamesBothWays) {
    EXPECT_EQ(engine::EnumName(Fill::Empty), "Empty");
    EXPECT_EQ(engine::EnumName(Fill::Full), "Full");
    // A value that is no member shows as its number.
    EXPECT_EQ(engine::EnumName(static_cast<Fill>(7)), "7");

    Fill fill = Fill::Empty;
    EXPECT_TRUE(engine::TryParseEnum("Half", fill));
    EXPECT_EQ(fill, Fill::Half);
    for (const char* unknown : {"half", "", "Half "}) {
        // Matching is exact: case and a trailing space both count.
        EXPECT_FALSE(engine::TryParseEnum(unknown, fill)) << unknown;
        EXPECT_EQ(fill, Fill::Half) << "left untouched";
    }
}

}  // namespace
