// The CPU half of a texture upload: palette expansion, formats and target size.
#include "ondo/textures/UploadPreparation.h"

#include <cstdint>

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace ondo {
namespace {

// Largest power of two not above the dimension, capped at the maximum size.
GLint TargetDimension(LONG dimension, GLint maxSize)
{
    GLint target = maxSize;
    while (target > dimension)
        target /= 2;
    return target;
}

// An 8-bit image with a palette as 24-bit blue, green, red; indices beyond
// the palette take black.
std::vector<BYTE> ExpandPalette(const BYTE* pixels, size_t pixelCount, const BYTE* palette, DWORD paletteEntries)
{
    std::vector<BYTE> expanded(pixelCount * 3, 0);
    for (size_t i = 0; i < pixelCount; ++i) {
        const DWORD index = pixels[i];
        if (index < paletteEntries) {
            expanded[3 * i] = palette[4 * index];
            expanded[3 * i + 1] = palette[4 * index + 1];
            expanded[3 * i + 2] = palette[4 * index + 2];
        }
    }
    return expanded;
}

bool ChooseFormats(PreparedUpload& image)
{
    switch (image.bitsPerPixel) {
    case 8:
        image.internalFormat = GL_RGB;
        image.format = GL_LUMINANCE;
        image.scaleFormat = GL_RED;
        return true;
    case 24:
        image.internalFormat = GL_RGB;
        image.format = GL_BGR_EXT;
        image.scaleFormat = GL_RGB;
        return true;
    case 32:
        image.internalFormat = GL_RGBA;
        image.format = GL_BGRA_EXT;
        image.scaleFormat = GL_RGBA;
        return true;
    default:
        return false;
    }
}

} // namespace

bool ImageBytes(LONG width, LONG height, DWORD bitsPerPixel, size_t& bytes)
{
    if (width < 0 || height < 0 || bitsPerPixel == 0 || bitsPerPixel % 8 != 0)
        return false;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t bytesPerPixel = bitsPerPixel / 8;
    const uint64_t largest = std::vector<BYTE>().max_size();
    if (pixels > largest / bytesPerPixel)
        return false;
    bytes = static_cast<size_t>(pixels * bytesPerPixel);
    return true;
}

bool PrepareUpload(LONG width, LONG height, DWORD bitsPerPixel, const BYTE* pixels, const BYTE* palette,
                   DWORD paletteEntries, PreparedUpload& out)
{
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    out.width = width;
    out.height = height;
    out.bitsPerPixel = bitsPerPixel;
    out.pixels = pixels;
    if (bitsPerPixel == 8 && palette) {
        size_t expandedBytes = 0;
        if (!ImageBytes(width, height, 24, expandedBytes))
            return false;
        out.expanded =
            ExpandPalette(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), palette, paletteEntries);
        out.pixels = out.expanded.data();
        out.bitsPerPixel = 24;
    }
    return ChooseFormats(out);
}

bool FitToTextureSize(PreparedUpload& image, GLint maxTextureSize)
{
    image.targetWidth = TargetDimension(image.width, maxTextureSize);
    image.targetHeight = TargetDimension(image.height, maxTextureSize);
    if (image.targetWidth < 1 || image.targetHeight < 1)
        return false;
    if (image.NeedsScaling()) {
        size_t scaledBytes = 0;
        if (!ImageBytes(image.targetWidth, image.targetHeight, image.bitsPerPixel, scaledBytes))
            return false;
        image.scaled.resize(scaledBytes);
    }
    return true;
}

} // namespace ondo
