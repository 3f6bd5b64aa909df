// Draws every picture the game loads and writes them as PNGs into the given folder (normally
// assets/pictures); with --icons, the browser build's home-screen icons instead (normally
// app/web/icons). The results are committed, so that a designer may replace any of them with
// one of the same size.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "content/HudSprites.h"
#include "tools/picturegen/AppIcon.h"
#include "tools/picturegen/PictureCanvas.h"
#include "tools/picturegen/PictureSet.h"

namespace {

void Write(const picturegen::PictureCanvas& canvas, const std::filesystem::path& folder, const char* name) {
    const std::filesystem::path file = folder / (std::string(name) + ".png");
    canvas.Save(file);
    std::cout << file.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string_view(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::cerr << "usage: flipduel_picturegen FOLDER | flipduel_picturegen --icons FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[argc - 1];
        std::filesystem::create_directories(folder);
        if (icons) {
            for (const picturegen::AppIconSize& icon : picturegen::kAppIcons) {
                picturegen::PictureCanvas canvas(icon.size, icon.size);
                picturegen::DrawAppIcon(icon.frame, canvas);
                Write(canvas, folder, icon.name);
            }
            return 0;
        }
        picturegen::PictureSet pictures;
        for (const content::PictureSize& size : content::kPictures) {
            picturegen::PictureCanvas canvas(size.width, size.height);
            if (!pictures.Draw(size.name, canvas)) {
                std::cerr << "flipduel_picturegen: no drawing for the picture " << size.name << "\n";
                return 1;
            }
            Write(canvas, folder, size.name);
        }
    } catch (const std::exception& e) {
        std::cerr << "flipduel_picturegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
