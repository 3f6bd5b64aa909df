#include "game/framework/SEParam.h"

#include <array>

namespace game {
namespace {

// Indexed by value: the members are numbered from 0 without gaps.
constexpr std::array<std::string_view, 7> kNames = {
    "None", "ResultWin", "LandingFailure", "LandingSuccess", "Countdown", "ResultLose", "ButtonClick",
};

}  // namespace

std::string EnumName(SEParam::SEType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value >= 0 && static_cast<std::size_t>(value) < kNames.size()) {
        return std::string(kNames[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

bool TryParseEnum(std::string_view name, SEParam::SEType& out) noexcept {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<SEParam::SEType>(i);
            return true;
        }
    }
    return false;
}

}  // namespace game
