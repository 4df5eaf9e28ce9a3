// The program's icon: the warrior's helmeted head, 32 x 32 and 16 x 16,
// 256 colours (the model skin's palette) with a transparency mask.
#pragma once

#include "tools/formats/Formats.h"

#include <vector>

namespace assets {

std::vector<formats::IconImage> BuildIconImages();

} // namespace assets
