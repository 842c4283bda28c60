// The skin's preview "skin.gad", shown on the options screen: the skin's game screen in small.
#pragma once

#include "tools/databuild/pictures/mock.h"

namespace databuild {

// A board that shows every kind of cell, for previews and review screens.
const Board& sample_board();
SkinPictures skin_pictures(const Look& look, const std::array<std::uint16_t, 12>& font_colours,
                           const TrueTypeFont& bold);
Frame skin_preview(const SkinPictures& p);

}  // namespace databuild
