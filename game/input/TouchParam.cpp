#include "game/input/TouchParam.h"

namespace game {

// Every default sits at its field.
TouchParam::TouchParam() = default;

}  // namespace game
