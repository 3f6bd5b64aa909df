#pragma once

namespace content {

// The "Startup" template: the services that live for the whole run.
void RegisterStartupTemplate();

}  // namespace content
