// TextureLoader::DecodeImage: a decoder's result, checked to cover its size;
// the limits and reasons the decoders share; and whether a decoded image has
// cut-out texels.
// Makes no OpenGL call (the uploads are in TextureUpload.cpp).
#include "ondo/textures/TextureLoader.h"

#include <cstdint>
#include <utility>

namespace ondo {

int TextureLoader::Fail(std::string reason)
{
    failureReason_ = std::move(reason);
    return 0;
}

bool TextureLoader::SizeWithinLimits(uint64_t width, uint64_t height)
{
    std::string refusal = ImageSizeRefusal(width, height, largestSquare_);
    if (refusal.empty())
        return true;
    Fail(std::move(refusal));
    return false;
}

int TextureLoader::DecodeImage(Stream& stream, DecodedImage& image)
{
    if (!Decode(stream, image.pixels, image.palette, image.size, image.bitsPerPixel))
        return 0;
    if (image.size.width <= 0 || image.size.height <= 0)
        return 0;
    // Widths and heights up to 2^31 and depths up to 2^16 bits could pass 64
    // bits when multiplied together, so the depth is checked by division.
    const uint64_t pixelCount = static_cast<uint64_t>(image.size.width) * static_cast<uint64_t>(image.size.height);
    if (image.bitsPerPixel != 0 && pixelCount > UINT64_MAX / image.bitsPerPixel)
        return 0;
    return image.pixels.size() >= pixelCount * image.bitsPerPixel / 8;
}

bool HasCutOutTexels(const DecodedImage& image)
{
    const BYTE kHalfAlpha = 128;
    if (image.bitsPerPixel != 32)
        return false;
    const size_t count = static_cast<size_t>(image.size.width) * static_cast<size_t>(image.size.height);
    for (size_t i = 0; i < count && 4 * i + 3 < image.pixels.size(); ++i) {
        if (image.pixels[4 * i + 3] < kHalfAlpha)
            return true;
    }
    return false;
}

} // namespace ondo
