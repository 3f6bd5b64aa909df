#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}
namespace game {
class GameTemporaryParam;
}

namespace app {

// A fingerprint of where a run stands after a tick: every field of the match record, then every
// object depth first in hierarchy order (roots in the Runtime's order), each with its name,
// active flag and local pose, a rect also with its anchors, pivot, position and size. Floats
// count by their bits. Two runs that reach the same state give the same value on any machine
// the game runs on; it allocates nothing.
[[nodiscard]] std::uint64_t MatchStateHash(const engine::Runtime& runtime,
                                           const game::GameTemporaryParam& record);

}  // namespace app
