// Fuzzing a texture load up to the OpenGL calls: decode as LoadFromStream
// does, then expand, choose formats and fit the size as Upload does for a
// given maximum texture size. gluScaleImage and glTexImage2D would then read
// width * height pixels of the prepared depth from the pixels and write
// targetWidth * targetHeight into the scaling buffer, tightly packed: the
// first are all read here and the second must be the buffer's size.
#include <cstdint>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/MemoryStream.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/StbImageLoader.h"
#include "ondo/textures/UploadPreparation.h"

namespace fuzz {
namespace {

bool PowerOfTwo(GLint value) { return value > 0 && (value & (value - 1)) == 0; }

// The 24-bit pixel a palette image expands to: the entry's first three bytes,
// black beyond the palette.
void CheckExpansion(const ondo::DecodedImage& decoded, const ondo::PreparedUpload& prepared)
{
    const size_t entries = decoded.palette.size() / 4;
    const size_t pixelCount = static_cast<size_t>(decoded.size.width) * static_cast<size_t>(decoded.size.height);
    FUZZ_CHECK(prepared.bitsPerPixel == 24 && prepared.expanded.size() == 3 * pixelCount);
    for (size_t i = 0; i < pixelCount; ++i) {
        const size_t index = decoded.pixels[i];
        for (size_t c = 0; c < 3; ++c) {
            const BYTE expected = index < entries ? decoded.palette[4 * index + c] : 0;
            FUZZ_CHECK(prepared.pixels[3 * i + c] == expected);
        }
    }
}

// The largest power of two not above the dimension, unless the maximum is smaller.
bool FitsDimension(GLint target, LONG dimension, GLint maxTextureSize)
{
    return PowerOfTwo(target) && target <= dimension && target <= maxTextureSize &&
           (target == maxTextureSize || 2 * static_cast<int64_t>(target) > dimension);
}

// Reads every byte GLU or OpenGL would read; AddressSanitizer reports a short buffer.
void ReadAll(const BYTE* bytes, size_t count)
{
    volatile BYTE sink = 0;
    for (size_t i = 0; i < count; ++i)
        sink = sink ^ bytes[i];
}

void CheckPrepared(const ondo::PreparedUpload& prepared, GLint maxTextureSize)
{
    const size_t channels = prepared.bitsPerPixel / 8;
    FUZZ_CHECK(channels == 1 || channels == 3 || channels == 4);
    FUZZ_CHECK(FitsDimension(prepared.targetWidth, prepared.width, maxTextureSize));
    FUZZ_CHECK(FitsDimension(prepared.targetHeight, prepared.height, maxTextureSize));
    ReadAll(prepared.pixels, static_cast<size_t>(prepared.width) * static_cast<size_t>(prepared.height) * channels);
    if (prepared.NeedsScaling()) {
        const size_t scaledBytes =
            static_cast<size_t>(prepared.targetWidth) * static_cast<size_t>(prepared.targetHeight) * channels;
        FUZZ_CHECK(prepared.scaled.size() == scaledBytes);
    } else {
        FUZZ_CHECK(prepared.scaled.empty());
    }
}

} // namespace

void PrepareTexture(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int kind = data[0] & 2 ? ondo::Stream::kindResource : ondo::Stream::kindFile;
    const GLint maxTextureSize = 1 << (data[1] % 15);
    testsupport::MemoryStream stream(std::vector<BYTE>(data + 2, data + size), kind);

    ondo::BmpLoader bmpLoader;
    ondo::PcxLoader pcxLoader;
    ondo::StbImageLoader stbLoader;
    ondo::TextureLoader& loader = data[0] & 4   ? static_cast<ondo::TextureLoader&>(stbLoader)
                                  : data[0] & 1 ? static_cast<ondo::TextureLoader&>(bmpLoader)
                                                : pcxLoader;
    ondo::DecodedImage decoded;
    if (!loader.DecodeImage(stream, decoded))
        return;

    const DWORD paletteEntries = static_cast<DWORD>(decoded.palette.size() / 4);
    ondo::PreparedUpload prepared;
    if (!ondo::PrepareUpload(decoded.size.width, decoded.size.height, decoded.bitsPerPixel, decoded.pixels.data(),
                             paletteEntries > 0 ? decoded.palette.data() : nullptr, paletteEntries, prepared)) {
        FUZZ_CHECK(decoded.bitsPerPixel != 8 && decoded.bitsPerPixel != 24 && decoded.bitsPerPixel != 32);
        return;
    }
    if (decoded.bitsPerPixel == 8 && paletteEntries > 0)
        CheckExpansion(decoded, prepared);
    FUZZ_CHECK(ondo::FitToTextureSize(prepared, maxTextureSize));
    CheckPrepared(prepared, maxTextureSize);
}

} // namespace fuzz
