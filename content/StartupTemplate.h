#pragma once

namespace content {

// The "Startup" template: the services that live for the whole run. Instantiating it needs the
// shared parameter assets loaded (ParameterAssets::Load); before that it throws std::logic_error.
void RegisterStartupTemplate();

}  // namespace content
