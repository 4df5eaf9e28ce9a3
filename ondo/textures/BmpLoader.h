// BmpLoader: decodes uncompressed Windows bitmaps, and 32-bit bit-field ones
// whose masks give the same blue, green, red, alpha bytes (8, 24 or 32 bits
// per pixel reach the upload; other depths decode and are refused there).
#pragma once

#include "ondo/textures/TextureLoader.h"

namespace ondo {

class BmpLoader : public TextureLoader {
public:
    // A stream of kind 0 (a resource) starts at the info header, as a bitmap
    // resource does; any other stream starts with the file header.
    int Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
               DWORD& bitsPerPixel) override;
};

} // namespace ondo
