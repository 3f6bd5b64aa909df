#pragma once

#include "tools/picturegen/PictureCanvas.h"

namespace picturegen {

// How an icon meets the edge of its square.
enum class IconFrame {
    // A rounded navy tile on transparency: the browsers' and launchers' plain icon.
    Rounded,
    // Navy to every edge: iOS rounds the corners itself and shows transparency as black.
    Square,
    // Navy to every edge, the drawing inside the middle circle of 40 % of the size in radius,
    // which every launcher's mask leaves whole.
    Maskable,
};

struct AppIconSize {
    const char* name;  // the file's name, less ".png"
    int size;          // pixels, square
    IconFrame frame;
};

// The browser build's home-screen icons, as the page's manifest and index.html name them.
inline constexpr AppIconSize kAppIcons[] = {
    {"icon-192", 192, IconFrame::Rounded},
    {"icon-512", 512, IconFrame::Rounded},
    {"icon-maskable-512", 512, IconFrame::Maskable},
    {"apple-touch-icon", 180, IconFrame::Square},
};

// The game's navy (the setting screen's background), which the icons and the manifest share.
inline constexpr unsigned kIconBackground = 0x1a2942;

// A water bottle standing on a round table, an orange flip arcing over it, on a square canvas.
void DrawAppIcon(IconFrame frame, PictureCanvas& canvas);

}  // namespace picturegen
