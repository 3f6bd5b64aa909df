#pragma once

#include <string>

#include "game/framework/EffectParam.h"

namespace content {

// The name under which the effect template of that type is registered ("Effect" + the type's
// name, such as "EffectWin2D"); the EffectParam asset refers to templates by these names.
[[nodiscard]] std::string EffectTemplateName(game::EffectParam::EffectType type);

// Registers one particle-effect template per effect type (None has none). Each root carries a
// non-looping particle system that plays whenever the object is activated and ends within two
// seconds, which is what the effect pool relies on to reuse it.
void RegisterEffectTemplates();

}  // namespace content
