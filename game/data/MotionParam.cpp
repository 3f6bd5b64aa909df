#include "game/data/MotionParam.h"

namespace game {

// Every default sits at its field; the curves start empty and exist only as the asset supplies them.
MotionParam::MotionParam() = default;

}  // namespace game
