// The program's icon: the warrior's helmeted head, 32 x 32 and 16 x 16,
// 256 colours (the model skin's palette) with a transparency mask; and the
// same head in true colour at any size, for the icon themes of Linux desktops.
#pragma once

#include "tools/formats/Formats.h"

#include <cstdint>
#include <vector>

namespace assets {

std::vector<formats::IconImage> BuildIconImages();

// size x size pixels, red, green, blue, alpha, rows top first; alpha is how
// much of each pixel the head covers.
std::vector<uint8_t> BuildIconRgba(int size);

} // namespace assets
