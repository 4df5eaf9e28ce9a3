// The part of a texture upload that runs before OpenGL sees the pixels: the
// decoded image checked, an 8-bit image with a palette expanded to 24 bits,
// the pixel formats chosen and the power-of-two size it is scaled down to.
// Nothing here calls OpenGL, so it can be checked without a context.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace ondo {

// Not copyable: pixels may point into expanded.
struct PreparedUpload {
    PreparedUpload() = default;
    PreparedUpload(const PreparedUpload&) = delete;
    PreparedUpload& operator=(const PreparedUpload&) = delete;

    LONG width = 0;
    LONG height = 0;
    DWORD bitsPerPixel = 0;       // 8, 24 or 32 after the expansion
    const BYTE* pixels = nullptr; // width * height * bitsPerPixel / 8 bytes, tightly packed
    std::vector<BYTE> expanded;   // the pixels, when the palette was expanded
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum scaleFormat = 0; // channels for gluScaleImage; their order does not matter there
    GLint targetWidth = 0;  // set by FitToTextureSize
    GLint targetHeight = 0;
    std::vector<BYTE> scaled; // targetWidth * targetHeight * bitsPerPixel / 8 bytes when scaling

    bool NeedsScaling() const { return targetWidth != width || targetHeight != height; }
};

// The bytes of a width × height image at a whole number of bytes per pixel;
// false when the depth is not whole bytes or the bytes exceed what a vector
// can hold, as large images do in a 32-bit process.
bool ImageBytes(LONG width, LONG height, DWORD bitsPerPixel, size_t& bytes);

// Expands a palette image and picks the formats; false for a size that is not
// positive, missing pixels, an expansion that cannot be held or a depth other
// than 8, 24 or 32 after the expansion. Indices at or beyond paletteEntries
// take black.
bool PrepareUpload(LONG width, LONG height, DWORD bitsPerPixel, const BYTE* pixels, const BYTE* palette,
                   DWORD paletteEntries, PreparedUpload& out);

// Each dimension becomes the largest power of two not above it, capped at
// maxTextureSize, and the scaling buffer is allocated when the size changes.
// False when a dimension would come down to nothing or the scaling buffer
// cannot be held.
bool FitToTextureSize(PreparedUpload& image, GLint maxTextureSize);

} // namespace ondo
