/*
 * Swaps the sinks of the shared debug logger for one that stores messages in memory, and puts the
 * saved sinks and level back on destruction. The queries scan that live list, so nested captures
 * must end in reverse order, or a later restore reinstates a sink already removed.
 */
#include "engine/core/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "engine/core/Debug.h"

namespace engine {

// null_mutex does no locking, so logging and reading must stay on one thread.
class LogCapture::Sink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view valid only during this call, hence the copy; it holds the bare
        // message without the pattern's timestamp or level.
        lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogCapture::LogCapture(bool echoToStderr) : m_Sink(std::make_shared<Sink>()) {
    spdlog::logger& logger = Debug::Logger();
    m_PreviousLevel = logger.level();
    m_PreviousSinks = logger.sinks();
    if (!echoToStderr) logger.sinks().clear();
    logger.sinks().push_back(m_Sink);
    // Debug and trace messages are dropped even if the previous level admitted them.
    logger.set_level(spdlog::level::info);
}

LogCapture::~LogCapture() {
    spdlog::logger& logger = Debug::Logger();
    logger.sinks() = m_PreviousSinks;
    logger.set_level(m_PreviousLevel);
}

const std::vector<LogCapture::Line>& LogCapture::lines() const noexcept {
    return m_Sink->lines;
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines().begin(), lines().end(), [&](const Line& l) { return l.text == text; }));
}

int LogCapture::Count(spdlog::level::level_enum level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines().begin(), lines().end(),
                                          [&](const Line& l) { return l.level == level && l.text == text; }));
}

// Counts lines, not occurrences: "aa" counts once for "a", and an empty fragment matches every
// line.
int LogCapture::CountContaining(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines().begin(), lines().end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    m_Sink->lines.clear();
}

}  // namespace engine
