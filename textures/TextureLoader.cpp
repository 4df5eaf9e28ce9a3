// TextureLoader: the frame around a decoder (open the source, decode, convert,
// size down to a power of two, upload) and DeleteTexture.
#include "textures/TextureLoader.h"

#include <GL/glu.h>

#include <cstdint>
#include <new>

#include "streams/FileStream.h"
#include "streams/ResStream.h"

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
    // Halving starts from the maximum: a side of 300 under a maximum of 2048 goes 2048, 1024, 512,
    // 256. A maximum of 0 comes back as 0, which Upload refuses. The dimension must be positive,
    // which Upload checks first.
    GLint target = maxSize;
    while (target > dimension)
        target /= 2;
    return target;
}

// An 8-bit image with a palette as 24-bit blue, green, red; indices beyond
// the palette take black.
std::vector<BYTE> ExpandPalette(const BYTE* pixels, size_t pixelCount, const BYTE* palette,
                                DWORD paletteEntries)
{
    // The zero fill is what makes an index beyond the palette black, since the loop skips it.
    // Palette entries are 4 bytes wide and the fourth byte is dropped: index 5 reads bytes 20 to
    // 22.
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

struct PixelFormat {
    GLint internalFormat;
    GLenum format;
    GLenum scaleFormat; // channel count for gluScaleImage; the order does not matter there
};

bool FormatFor(DWORD bitsPerPixel, PixelFormat& out)
{
    switch (bitsPerPixel) {
    case 8:
        // Reached only when Upload had no palette to expand, so the byte is taken as a grey level.
        out = {GL_RGB, GL_LUMINANCE, GL_RED};
        return true;
    case 24:
        out = {GL_RGB, GL_BGR_EXT, GL_RGB};
        return true;
    case 32:
        out = {GL_RGBA, GL_BGRA_EXT, GL_RGBA};
        return true;
    default:
        return false;
    }
}

// Rows of any length are passed tightly packed, so the pixel-store alignment
// is 1 while GLU and OpenGL read and write them; the caller's is restored.
class TightRows {
public:
    TightRows()
    {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // With an alignment of 4, a 24-bit row of 2 pixels would be read as 8 bytes instead of 6.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    ~TightRows() { glPopClientAttrib(); }
    // A copy would pop the client attribute stack a second time.
    TightRows(const TightRows&) = delete;
    TightRows& operator=(const TightRows&) = delete;
};

} // namespace

GLuint TextureLoader::LoadFromFile(LPCSTR path)
{
    FileStream stream;
    if (!stream.Open(path))
        return 0;
    return LoadFromStream(stream);
}

GLuint TextureLoader::LoadFromResource(LPCSTR name, LPCSTR type, HMODULE module)
{
    ResStream stream;
    if (!stream.Open(module, name, type))
        return 0;
    return LoadFromStream(stream);
}

GLuint TextureLoader::LoadFromResource(WORD id, LPCSTR type, HMODULE module)
{
    return LoadFromResource(MAKEINTRESOURCEA(id), type, module);
}

GLuint TextureLoader::LoadFromStream(Stream& stream)
{
    try {
        std::vector<BYTE> pixels;
        std::vector<BYTE> palette;
        ImageSize size = {0, 0};
        DWORD bitsPerPixel = 0;
        if (!Decode(stream, pixels, palette, size, bitsPerPixel))
            return 0;
        // Tested before the casts below, which would turn a negative size into a huge unsigned
        // one.
        if (size.width <= 0 || size.height <= 0)
            return 0;
        const uint64_t needed = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) *
                                bitsPerPixel / 8;
        // Upload gets a bare pointer without a length, so a short buffer has to be refused here:
        // 100 x 50 at 24 bits needs 15000 bytes.
        if (pixels.size() < needed)
            return 0;
        const DWORD paletteEntries = static_cast<DWORD>(palette.size() / 4);
        // Without one whole palette entry Upload gets null and takes 8-bit pixels as grey.
        return Upload(size.width, size.height, bitsPerPixel, pixels.data(),
                      paletteEntries > 0 ? palette.data() : nullptr, paletteEntries);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

GLuint TextureLoader::Upload(LONG width, LONG height, DWORD bitsPerPixel, const BYTE* pixels,
                             const BYTE* palette, DWORD paletteEntries)
{
    if (width <= 0 || height <= 0 || !pixels)
        return 0;
    try {
        // Declared outside the block below because pixels may point into it until glTexImage2D has
        // copied the data.
        std::vector<BYTE> expanded;
        if (bitsPerPixel == 8 && palette) {
            expanded = ExpandPalette(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), palette,
                                     paletteEntries);
            pixels = expanded.data();
            bitsPerPixel = 24;
        }
        PixelFormat format;
        if (!FormatFor(bitsPerPixel, format))
            return 0;

        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // Each side is reduced on its own, so 300 x 200 becomes 256 x 128 and the proportions can
        // change.
        const GLint targetWidth = TargetDimension(width, maxSize);
        const GLint targetHeight = TargetDimension(height, maxSize);
        if (targetWidth < 1 || targetHeight < 1)
            return 0;

        TightRows tightRows;
        std::vector<BYTE> scaled;
        if (targetWidth != width || targetHeight != height) {
            scaled.resize(static_cast<size_t>(targetWidth) * static_cast<size_t>(targetHeight) * bitsPerPixel / 8);
            gluScaleImage(format.scaleFormat, width, height, GL_UNSIGNED_BYTE, pixels, targetWidth, targetHeight,
                          GL_UNSIGNED_BYTE, scaled.data());
            pixels = scaled.data();
        }

        GLuint name = 0;
        // The vectors are filled before the name exists, so a std::bad_alloc from them leaves no
        // texture behind.
        glGenTextures(1, &name);
        // The new texture is still bound to GL_TEXTURE_2D on return.
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, targetWidth, targetHeight, 0, format.format,
                     GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only level 0 is uploaded, while the default minifying filter needs mipmaps; without this
        // line the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        return name;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void DeleteTexture(GLuint& name)
{
    // glIsTexture is false for 0 and the name is zeroed afterwards, so a second call deletes
    // nothing.
    if (glIsTexture(name))
        glDeleteTextures(1, &name);
    name = 0;
}

} // namespace ondo
