#pragma once

namespace content {

// Registers the game's object templates and scenes with the engine. Call once per Runtime,
// before Startup is initialised.
void RegisterContent();

}  // namespace content
