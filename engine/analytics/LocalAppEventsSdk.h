#pragma once

#include <filesystem>
#include <string>

#include "engine/analytics/AppEventsSdk.h"

namespace engine {

// The app-events service without a network: each activation and each event becomes one JSON
// line appended to "appevents.jsonl" in the persistent data folder, so that a developer or a test
// can read what would have been reported. Needs no identifiers, since nothing leaves the device.
//
// Lines:
//   {"type":"activate_app"}
//   {"type":"app_event","name":"...","value_to_sum":1.5,"parameters":{"key":"value"}}
// ("value_to_sum" only when one is given.) A file that cannot be written is logged as a warning;
// the game goes on. Where there is no file to keep (the browser), the lines go to `writeLine`.
class LocalAppEventsSdk final : public AppEventsSdk {
public:
    struct Settings {
        // Makes every initialisation fail, to try the game's handling of an unreachable service.
        bool failInitialization = false;
        // Takes each line in place of the file, when set.
        void (*writeLine)(const std::string& line) = nullptr;
    };

    static constexpr const char* kFileName = "appevents.jsonl";

    LocalAppEventsSdk() noexcept = default;
    explicit LocalAppEventsSdk(Settings settings) noexcept : m_Settings(settings) {}

    // Where the lines go; follows the persistent data folder at each write.
    [[nodiscard]] static std::filesystem::path FilePath();

    [[nodiscard]] bool IsInitialized() const override { return m_IsInitialized; }
    void Init(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                     const Parameters& parameters) override;

    // Stands in for the service's own UI covering (false) or uncovering (true) the game.
    void SetGameShown(bool isGameShown) const;

private:
    void AppendLine(const std::string& line) const;

    Settings m_Settings;
    bool m_IsInitialized = false;
    VisibilityCallback m_OnVisibilityChanged;
};

}  // namespace engine
