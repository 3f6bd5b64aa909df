#pragma once

#include <string_view>

#include <spdlog/spdlog.h>

namespace engine {

// The debug log: lines for developers and tests, never shown to the player. Messages use fmt
// placeholders ("{0}"); a message without arguments is written as it stands.
class Debug {
public:
    Debug() = delete;

    static void Log(std::string_view message) { Logger().info(message); }
    static void LogWarning(std::string_view message) { Logger().warn(message); }
    static void LogError(std::string_view message) { Logger().error(message); }

    template <class... Args>
    requires(sizeof...(Args) > 0) static void Log(fmt::format_string<Args...> format, Args&&... args) {
        Logger().info(format, std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
        Logger().warn(format, std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void LogError(fmt::format_string<Args...> format, Args&&... args) {
        Logger().error(format, std::forward<Args>(args)...);
    }

    // The engine's logger; by default it writes warnings and errors to standard error.
    [[nodiscard]] static spdlog::logger& Logger();
};

}  // namespace engine
