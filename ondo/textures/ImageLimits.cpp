// The image limits and the words of their refusals.
#include "ondo/textures/ImageLimits.h"

namespace ondo {
namespace {

const uint64_t kBytesPerPixelStored = 4;
const uint64_t kBytesBesidesPixels = 16 * 1024 * 1024;

std::string SizeText(uint64_t width, uint64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

} // namespace

std::string ImageSizeRefusal(uint64_t width, uint64_t height, DWORD square)
{
    // Sides below 2^32 multiply within 64 bits.
    const uint64_t largestPixels = static_cast<uint64_t>(square) * square;
    if (width * height > largestPixels)
        return SizeText(width, height) + " pixels: more than the " + std::to_string(largestPixels) + " (" +
               SizeText(square, square) + ") a skin may have";
    if (width > kLongestSkinSide || height > kLongestSkinSide)
        return SizeText(width, height) + " pixels: a side longer than the " + std::to_string(kLongestSkinSide) +
               " a skin may have";
    return "";
}

uint64_t LargestImageFileBytes(DWORD square)
{
    return static_cast<uint64_t>(square) * square * kBytesPerPixelStored + kBytesBesidesPixels;
}

} // namespace ondo
