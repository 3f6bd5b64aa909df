#pragma once

#include <string_view>

#include <fmt/core.h>

namespace spdlog {
class logger;
}

namespace engine {

// The debug log: lines for developers and tests, never shown to the player. Messages use fmt
// placeholders ("{0}"); a message without arguments is written as it stands.
// The arguments reach Debug.cpp type-erased, so that fmt's formatting code and spdlog's logger
// templates are compiled there once, not in each of the many files that log.
class Debug {
public:
    Debug() = delete;

    static void Log(std::string_view message) { Write(Level::Info, message); }
    static void LogWarning(std::string_view message) { Write(Level::Warning, message); }
    static void LogError(std::string_view message) { Write(Level::Error, message); }

    template <class... Args>
    requires(sizeof...(Args) > 0) static void Log(fmt::format_string<Args...> format, Args&&... args) {
        Write(Level::Info, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
        Write(Level::Warning, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void LogError(fmt::format_string<Args...> format, Args&&... args) {
        Write(Level::Error, format, fmt::make_format_args(args...));
    }

    // The engine's logger; by default it writes warnings and errors to standard error.
    [[nodiscard]] static spdlog::logger& Logger();

private:
    enum class Level { Info, Warning, Error };

    static void Write(Level level, std::string_view message);
    static void Write(Level level, fmt::string_view format, fmt::format_args args);
};

}  // namespace engine
