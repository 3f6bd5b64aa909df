// Draws every picture the game loads and writes them as PNGs into the given folder (normally
// assets/pictures). The results are committed, so that a designer may replace any of them with
// one of the same size.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/HudSprites.h"
#include "tools/picturegen/PictureCanvas.h"
#include "tools/picturegen/PictureSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: flipduel_picturegen FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        picturegen::PictureSet pictures;
        for (const content::PictureSize& size : content::kPictures) {
            picturegen::PictureCanvas canvas(size.width, size.height);
            if (!pictures.Draw(size.name, canvas)) {
                std::cerr << "flipduel_picturegen: no drawing for the picture " << size.name << "\n";
                return 1;
            }
            const std::filesystem::path file = folder / (std::string(size.name) + ".png");
            canvas.Save(file);
            std::cout << file.string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "flipduel_picturegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
