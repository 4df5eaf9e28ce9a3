// Running a decoder over bytes a test built, and the PCX header a test
// patches or follows with encoded bytes of its own.
#pragma once

#include <utility>
#include <vector>

#include "tests/support/Decoded.h"
#include "tests/support/MemoryStream.h"
#include "ondo/textures/TextureLoader.h"
#include "tools/formats/Formats.h"

namespace texturetest {

struct Decoded : testsupport::Decoded {
    int reads = 0; // Read calls the decoder made
};

inline Decoded DecodeWith(ondo::TextureLoader& loader, const formats::Bytes& bytes, int kind = ondo::Stream::kindFile)
{
    testsupport::MemoryStream stream(bytes, kind);
    testsupport::Decoded decoded = testsupport::DecodeFrom(loader, stream);
    return {std::move(decoded), stream.reads};
}

// The 128-byte header the PCX writer makes for image, followed by encoded.
inline formats::Bytes PcxWithData(const formats::PcxImage& image, const std::vector<uint8_t>& encoded)
{
    formats::PcxImage headerOnly = image;
    headerOnly.height = image.height;
    headerOnly.palette.clear();
    formats::Bytes bytes = formats::WritePcx(headerOnly);
    bytes.resize(128);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    return bytes;
}

inline void PatchWord(formats::Bytes& bytes, size_t offset, int value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PatchLong(formats::Bytes& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

} // namespace texturetest
