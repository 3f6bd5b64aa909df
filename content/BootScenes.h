#pragma once

namespace content {

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr const char* kDebugSceneName = "Debug";

// The two entry scenes: "Boot" (the release entry, which also starts the analytics services)
// and "Debug" (forwards at once, reporting nothing). Building either needs the shared parameter
// assets loaded.
void RegisterBootScenes();

}  // namespace content
