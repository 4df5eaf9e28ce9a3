// EncodePng of a skin image, by the PNG encoding the pictures share.
#include "export/PngEncoder.h"

#include "output/PngEncoding.h"

std::vector<uint8_t> EncodePng(const SkinImage& image)
{
    // Palette art has few smooth gradients for PNG's row filters to predict:
    // unfiltered rows come out smaller, and twice as fast, as stb's choice
    // among the filters row by row.
    const PngRows rows = image.fromPalette ? PngRows::Unfiltered : PngRows::Adaptive;
    return EncodePngPixels(image.width, image.height, image.channels, image.pixels.data(), rows);
}
