// The floor texture: weathered stone flags in running bond, 128 x 128,
// 24-bit (three planes), repeating seamlessly in both directions.
#pragma once

#include "tools/formats/Formats.h"

namespace assets {

constexpr int kFloorSize = 128;

formats::PcxImage BuildFloor();

} // namespace assets
