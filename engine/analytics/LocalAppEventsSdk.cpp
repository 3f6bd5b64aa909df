/*
 * Turns each activation or event into one compact JSON object and passes it to a shared appender,
 * which gives it to the writeLine hook or adds it to the file. Nothing on that path checks whether
 * Init ran or succeeded, so lines are recorded either way.
 */
#include "engine/analytics/LocalAppEventsSdk.h"

#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {

std::filesystem::path LocalAppEventsSdk::FilePath() {
    return Application::persistentDataPath() / kFileName;
}

void LocalAppEventsSdk::Init(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) {
    m_OnVisibilityChanged = std::move(onVisibilityChanged);
    // Set before the callback, which runs inside this call and may ask IsInitialized() for the
    // outcome.
    m_IsInitialized = !m_Settings.failInitialization;
    if (onInitComplete) onInitComplete();
}

void LocalAppEventsSdk::ActivateApp() {
    nlohmann::ordered_json line;
    line["type"] = "activate_app";
    AppendLine(line.dump());
}

void LocalAppEventsSdk::LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                                    const Parameters& parameters) {
    nlohmann::ordered_json line;
    line["type"] = "app_event";
    line["name"] = eventName;
    if (valueToSum) line["value_to_sum"] = *valueToSum;
    // Starts as an empty object, so that an event without parameters gets {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        // clang 14 cannot capture a structured binding, so the lambda gets the slot instead.
        auto& slot = params[key];
        std::visit([&slot](const auto& v) { slot = v; }, value);
    }
    line["parameters"] = std::move(params);
    AppendLine(line.dump());
}

void LocalAppEventsSdk::SetGameShown(bool isGameShown) const {
    if (m_OnVisibilityChanged) m_OnVisibilityChanged(isGameShown);
}

void LocalAppEventsSdk::AppendLine(const std::string& line) const {
    if (m_Settings.writeLine != nullptr) {
        // The hook gets the line without the newline that the file gets.
        m_Settings.writeLine(line);
        return;
    }
    const std::filesystem::path path = FilePath();
    std::error_code ignored;  // a failure shows up when the file is opened
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushed before the check, because a short line can sit in the buffer and a failed write
    // would not show yet.
    out.flush();
    if (!out) Debug::LogWarning("app events: cannot append to \"{}\"; the line is lost", path.string());
}

}  // namespace engine
