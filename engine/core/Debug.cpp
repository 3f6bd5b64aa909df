/*
 * Builds the one logger on the first call and keeps it in a function static, so logging already
 * works during other files' static initialisation.
 */
#include "engine/core/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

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

}  // namespace engine
