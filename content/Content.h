#pragma once

namespace content {

// Registers the game's sounds, object templates and scenes, and gives the Runtime the UI event
// system that the menus' buttons need (unless it has one). Call once per Runtime, before the
// parameter assets are first loaded (they name clips and templates) and so before Startup is
// initialised:
//   RegisterContent();  ParameterAssets::Load(dir);  StartupAccess::Initialize();
void RegisterContent();

}  // namespace content
