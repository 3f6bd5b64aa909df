#include "engine/core/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// Debug::Level's spdlog levels, in its order.
constexpr spdlog::level::level_enum kSpdlogLevels[] = {spdlog::level::info, spdlog::level::warn,
                                                       spdlog::level::err};

}  // namespace

spdlog::logger& Debug::Logger() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("flipduel", std::move(sink));
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::warn);
        return l;
    }();
    return *logger;
}

void Debug::Write(Level level, std::string_view message) {
    Logger().log(kSpdlogLevels[static_cast<int>(level)],
                 spdlog::string_view_t(message.data(), message.size()));
}

void Debug::Write(Level level, fmt::string_view format, fmt::format_args args) {
    spdlog::logger& logger = Logger();
    const spdlog::level::level_enum spdlogLevel = kSpdlogLevels[static_cast<int>(level)];
    // As spdlog does it: a line that nothing would keep is not formatted, and a short one is
    // formatted on the stack.
    if (!logger.should_log(spdlogLevel) && !logger.should_backtrace()) return;
    spdlog::memory_buf_t text;
    fmt::vformat_to(fmt::appender(text), format, args);
    logger.log(spdlogLevel, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace engine
