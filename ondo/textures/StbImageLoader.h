// StbImageLoader: decodes PNG, TGA and JPEG images with stb_image. Grey
// images come out as 8-bit grey levels without a palette; colour images
// (palette, 24-bit) as 24-bit blue, green, red; images with alpha (grey or
// colour with an alpha channel, a PNG's transparency chunk) as 32-bit blue,
// green, red, alpha. 16-bit PNG channels are brought down to 8 bits.
#pragma once

#include "ondo/textures/TextureLoader.h"

namespace ondo {

class StbImageLoader : public TextureLoader {
public:
    // Reads the stream from its position to its end, unless that is more
    // than LargestImageFileBytes allows. Before decoding, refuses an image
    // whose size no file of the stream's length could hold (in the format's
    // densest encoding), that passes the limits, whose pixels this process
    // cannot hold, or a JPEG of more than kMostJpegScans scans. Every
    // failure has its reason.
    int Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
               DWORD& bitsPerPixel) override;
};

} // namespace ondo
