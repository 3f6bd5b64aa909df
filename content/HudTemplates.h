#pragma once

namespace content {

// One marker of the success row (UISuccessCount's m_MarkerBaseObj): an image showing the dark or
// lit marker sprite, with a UISuccessMarker following the shared match record. The recipe gives
// each copy its own cell of the parent's width, by the number of markers already under the
// parent, so a row parent holds nothing but its 2N + 1 markers; the first one is on the left.
inline constexpr const char* kSuccessMarkerTemplate = "SuccessMarker";

// Registers the HUD's object templates with engine::Resources (and the HUD sprites they use).
// Instantiating them needs the shared parameter assets (ParameterAssets::Load).
void RegisterHudTemplates();

}  // namespace content
