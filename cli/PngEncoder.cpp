// EncodePng of a skin image, by the PNG encoding the pictures share.
#include "cli/PngEncoder.h"

#include "render/PngEncoding.h"

std::vector<uint8_t> EncodePng(const SkinImage& image)
{
    return EncodePngPixels(image.width, image.height, image.channels, image.pixels.data());
}
