#pragma once

namespace engine {
class Transform;
}

namespace content {

// The fade's overlay: a canvas above every other, holding a black full-screen cover that
// swallows touches while the screen is not clear. Built under the start-up object so that it
// outlives every scene with the fade service.
void BuildScreenFadeOverlay(engine::Transform& parent);

}  // namespace content
