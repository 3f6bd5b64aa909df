#pragma once

namespace game {
class ButtonController;
}

namespace app {

// Whether a finger on the button's centre would reach it: the button is active and the top-most
// raycast target there is the button itself or one of its children (a label, an icon). A cover
// that blocks touches, such as a fade, is hit instead. Enabled-ness as a button is not looked at.
[[nodiscard]] bool IsReachableAtItsCentre(const game::ButtonController& button);

}  // namespace app
