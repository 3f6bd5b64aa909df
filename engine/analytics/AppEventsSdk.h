#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A social network's app-events service, as a game reaches it: initialise, activate the app,
// log named events. Implementations call back synchronously on the main thread.
class AppEventsSdk {
public:
    using Value = std::variant<std::string, double>;
    using Parameters = std::map<std::string, Value, std::less<>>;
    using InitCompleteCallback = std::function<void()>;
    // true when the game is shown again, false when the service's own UI hides it.
    using VisibilityCallback = std::function<void(bool isGameShown)>;

    AppEventsSdk() = default;
    AppEventsSdk(const AppEventsSdk&) = delete;
    AppEventsSdk& operator=(const AppEventsSdk&) = delete;
    virtual ~AppEventsSdk() = default;

    // True once an initialisation has completed successfully.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Calls onInitComplete when the initialisation ends, whether it succeeded or not, and keeps
    // onVisibilityChanged for whenever the service covers or uncovers the game.
    virtual void Init(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) = 0;
    // Records one start of the app.
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                             const Parameters& parameters) = 0;
};

}  // namespace engine
