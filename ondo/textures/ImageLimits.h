// The limits on the images md2stage decodes: each decoder checks an image's
// size against them from its header, before it allocates what the header
// sizes, so that a small file cannot claim gigabytes of pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ondo {

// The most pixels a skin may have, given as the side of a square: 8192 x
// 8192, four times each way the 2048 x 2048 of the largest skins models come with.
const DWORD kLargestSkinSquare = 8192;
// The longest side a skin may have, whatever its pixels: what glTF viewers
// take as a texture, and within what the PNG encoder counts in int.
const DWORD kLongestSkinSide = 16384;
// The most scans a JPEG may have: encoders write about 10 for a progressive
// image, and every scan costs stb_image a pass over all the image's blocks.
const uint64_t kMostJpegScans = 100;

// Why an image of width x height pixels is refused under a limit of
// square x square pixels and kLongestSkinSide, in words a user can read;
// "" when it is within both.
std::string ImageSizeRefusal(uint64_t width, uint64_t height, DWORD square);

// The most bytes an image file that is read whole (PNG, TGA, JPEG) may have
// under a limit of square x square pixels: 4 bytes for each of those pixels,
// as stored without compression at 8 bits a channel with alpha, and 16 MB
// for what the file holds besides (profiles, text, thumbnails).
uint64_t LargestImageFileBytes(DWORD square);

} // namespace ondo
