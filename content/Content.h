#pragma once

namespace content {

// Registers the game's sounds, object templates and scenes. Call once per Runtime, before the
// parameter assets are first loaded (they name clips and templates) and so before Startup is
// initialised:
//   RegisterContent();  ParameterAssets::Load(dir);  StartupAccess::Initialize();
void RegisterContent();

}  // namespace content
