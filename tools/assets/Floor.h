// The floor texture: weathered stone flags in running bond, 128 x 128,
// 24-bit (three planes), repeating seamlessly in both directions.
#pragma once

#include "tools/formats/Formats.h"

#include <array>
#include <cstdint>

namespace assets {

constexpr int kFloorSize = 128;

formats::PcxImage BuildFloor();

// Red, green and blue of the floor at any texel position: the tile is this
// function on 0 .. 127, and every ingredient repeats every 128 texels, so the
// pattern runs on across the tile's edges.
std::array<uint8_t, 3> FloorTexel(int x, int y);

} // namespace assets
