#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// An enumeration names its members with one table beside it, found by argument-dependent lookup:
//     [[nodiscard]] std::span<const std::string_view> EnumNames(MyEnum) noexcept;
// returning the members' names indexed by value, the members numbered from 0 without gaps.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    { EnumNames(value) } -> std::convertible_to<std::span<const std::string_view>>;
};

// The member's name ("Countdown"), or the number for a value that is no member.
template <NamedEnum E>
[[nodiscard]] std::string EnumName(E value) {
    const std::span<const std::string_view> names = EnumNames(value);
    const auto number = static_cast<std::underlying_type_t<E>>(value);
    if (std::in_range<std::size_t>(number) && static_cast<std::size_t>(number) < names.size()) {
        return std::string(names[static_cast<std::size_t>(number)]);
    }
    return std::to_string(number);
}

// The member of that name; false (and `out` untouched) when there is none.
template <NamedEnum E>
[[nodiscard]] bool TryParseEnum(std::string_view name, E& out) noexcept {
    const std::span<const std::string_view> names = EnumNames(out);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
