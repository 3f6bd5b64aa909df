#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// A balance run: every combination of the choices given as "all" (the other choices as given,
// or as the setting screen first shows them) for each strategy, --matches times each. Match k of
// the run plays alone from the boot scene, on a seed of its own derived from --seed and k, just
// as `--seed <that seed> --matches 1` with its choices would, so any one can be replayed alone.
// The matches are shared out over --jobs worker processes; the results come back in match order,
// the same for any number of workers. Prints one line per match with its seed, writes the
// --report CSV, and ends with the table per level and strategy. The player's save file is not
// touched: each worker saves into a throw-away folder. Returns the exit code.
int RunBalance(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
