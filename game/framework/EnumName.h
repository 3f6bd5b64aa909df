#pragma once

#include "engine/core/EnumName.h"

namespace game {

// The game's enumerations name their members through one table each (see engine::NamedEnum), so
// that game::EnumName(value) and log lines show member names.
using engine::EnumName;
using engine::TryParseEnum;

}  // namespace game
