#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string_view>

#include "tools/picturegen/PictureCanvas.h"

namespace picturegen {

// Draws each of the game's pictures by its sprite name, with the game's own bold font.
class PictureSet {
public:
    // Throws std::runtime_error when the font does not open.
    PictureSet();

    // Draws the named picture onto a canvas of its size; false for a name it does not know.
    bool Draw(std::string_view name, PictureCanvas& canvas);

private:
    struct FontCloser {
        void operator()(TTF_Font* font) const noexcept { TTF_CloseFont(font); }
    };

    // The bold face at that pixel size, made once per size.
    TTF_Font& Bold(int pixelSize);
    // The largest size at which the text's capital letters stand `capHeight` tall and the line
    // fits `maxWidth`.
    TTF_Font& Fit(std::string_view text, float capHeight, float maxWidth);

    void Countdown(PictureCanvas& canvas, std::string_view text, unsigned colour);
    void FinishStrip(PictureCanvas& canvas);
    void FinishCaption(PictureCanvas& canvas);
    void ResultWin(PictureCanvas& canvas);
    void ResultLose(PictureCanvas& canvas);
    void NextButton(PictureCanvas& canvas);
    void Marker(PictureCanvas& canvas, bool lit);
    void GaugeFrame(PictureCanvas& canvas);
    void GaugeBar(PictureCanvas& canvas);
    void PowerGaugeFrame(PictureCanvas& canvas);
    void PowerGaugeCursor(PictureCanvas& canvas);
    void MeterBottle(PictureCanvas& canvas, bool large);
    void MeterWater(PictureCanvas& canvas, bool large);
    void SwipeFinger(PictureCanvas& canvas);
    void Emoji(PictureCanvas& canvas, std::string_view mood);

    std::map<int, std::unique_ptr<TTF_Font, FontCloser>> m_Fonts;
};

}  // namespace picturegen
