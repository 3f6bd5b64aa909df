#include "content/Content.h"

#include "content/StartupTemplate.h"

namespace content {

void RegisterContent() {
    RegisterStartupTemplate();
}

}  // namespace content
