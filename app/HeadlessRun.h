#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// Starts the game without a window or audio device: loads every parameter asset, starts the
// long-lived services, reports what it loaded and runs the requested frames. Returns the exit
// code; an invalid asset is reported on `err` with the file, field and rule.
int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
