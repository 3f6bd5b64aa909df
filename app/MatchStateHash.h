#pragma once

#include <cstdint>
#include <iosfwd>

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

// --hash-every's line after tick `tick`, when it is a multiple of `interval` (0: none):
// "tick 60 hash 0123456789abcdef". The same lines from two builds on one seed mean the same run.
void TraceStateHash(std::ostream& out, int interval, std::int64_t tick, const engine::Runtime& runtime,
                    const game::GameTemporaryParam& record);

}  // namespace app
