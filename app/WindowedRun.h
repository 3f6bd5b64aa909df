#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// Plays the game in a window: opens it with its GL context and the audio device (silent when
// there is none), starts the content as the headless run does, loads the start scene and runs
// the frame loop until the window is closed or the requested ticks have run. With a screenshot
// file, the last frame drawn is written there. Returns the exit code.
int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
