#pragma once

namespace content {

inline constexpr const char* kGameSettingSceneName = "GameSetting";
// One option row of the setting screen (GameSettingUI's m_SelectorBaseObj): a title above the
// current choice, framed by a left and a right arrow. The recipe places each copy in its own row
// cell of the container, by the number of rows already under it, so the first row is on top.
inline constexpr const char* kSettingSelectorTemplate = "SettingSelector";

// Registers the setting screen: the option rows over the rule book and the start button, which
// leads to the main game scene. Building it needs the shared parameter assets loaded.
void RegisterGameSettingScene();

}  // namespace content
