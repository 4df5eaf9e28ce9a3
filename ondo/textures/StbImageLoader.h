// StbImageLoader: decodes PNG, TGA and JPEG images with stb_image. Grey
// images come out as 8-bit grey levels without a palette; colour images
// (palette, 24-bit) as 24-bit blue, green, red; images with alpha (grey or
// colour with an alpha channel, a PNG's transparency chunk) as 32-bit blue,
// green, red, alpha. 16-bit PNG channels are brought down to 8 bits.
#pragma once

#include <string>

#include "ondo/textures/TextureLoader.h"

namespace ondo {

class StbImageLoader : public TextureLoader {
public:
    // Reads the stream from its position to its end. Before decoding, refuses
    // an image whose size no file of the stream's length could hold (in the
    // format's densest encoding) or whose pixels this process cannot hold.
    int Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
               DWORD& bitsPerPixel) override;

    // Why the last Decode failed, in words a user can read; empty after a success.
    const std::string& FailureReason() const { return failureReason_; }

private:
    int Fail(std::string reason);

    std::string failureReason_;
};

} // namespace ondo
