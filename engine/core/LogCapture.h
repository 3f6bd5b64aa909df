#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/common.h>
#include <spdlog/sinks/sink.h>

namespace engine {

// Records every line of the debug log while it exists (and lowers the log level to info so
// that nothing is filtered), then restores the logger. Used by tests and the autoplay summary.
class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };

    explicit LogCapture(bool echoToStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<Line>& lines() const noexcept;
    // Lines equal to the text, at any level or at the given one.
    [[nodiscard]] int Count(std::string_view text) const;
    [[nodiscard]] int Count(spdlog::level::level_enum level, std::string_view text) const;
    [[nodiscard]] bool Contains(std::string_view text) const { return Count(text) > 0; }
    // Lines that contain the fragment.
    [[nodiscard]] int CountContaining(std::string_view fragment) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> m_Sink;
    spdlog::level::level_enum m_PreviousLevel;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> m_PreviousSinks;
};

}  // namespace engine
