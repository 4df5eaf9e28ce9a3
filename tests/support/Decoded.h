// What a texture decoder's Decode gives back, recorded whole: its result and
// its outputs (which start at values no accepted image has), and whether two
// decodes of the same bytes agree.
#pragma once

#include <vector>

#include "ondo/streams/Stream.h"
#include "ondo/textures/TextureLoader.h"

namespace testsupport {

struct Decoded {
    int result = 0;
    std::vector<BYTE> pixels;
    std::vector<BYTE> palette;
    ondo::ImageSize size = {-1, -1};
    DWORD bitsPerPixel = 0;

    bool operator==(const Decoded& other) const
    {
        return result == other.result && pixels == other.pixels && palette == other.palette &&
               size.width == other.size.width && size.height == other.size.height && bitsPerPixel == other.bitsPerPixel;
    }
};

inline Decoded DecodeFrom(ondo::TextureLoader& loader, ondo::Stream& stream)
{
    Decoded decoded;
    decoded.result = loader.Decode(stream, decoded.pixels, decoded.palette, decoded.size, decoded.bitsPerPixel);
    return decoded;
}

} // namespace testsupport
