#pragma once

namespace game {

// Reports the player's very first won match to the app-events service.
class FacebookSdkSendLog {
public:
    FacebookSdkSendLog() = delete;

    // Call after a win has been counted into the save data, before it is written. Only the win
    // that makes the total 1 is reported, always as level "1"; `level` is not used.
    static void LogStageClear(int level);
};

}  // namespace game
