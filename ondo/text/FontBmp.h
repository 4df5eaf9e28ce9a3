// FontBmp: single-line screen text from display lists of glyph bitmaps that
// Windows rasterises once from a GDI font.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

namespace ondo {

class FontBmp {
public:
    FontBmp();
    virtual ~FontBmp();

    // Makes lists listBase to listBase + 254 from the font (as CreateFontA takes
    // the arguments); list listBase + 255 stays empty. Always 1. Context current.
    int Build(const char* face, int32_t height, int32_t weight, int32_t italic);
    // Draws text with the first glyph's origin at (x, y) in normalized device
    // coordinates; leaves the matrix mode at the modelview matrix.
    void PrintAt(const char* text, float x, float y);
    // The same at pixel (x, y) from the bottom left of a width by height viewport.
    void Print(const char* text, int32_t x, int32_t y, int32_t width, int32_t height);

    GLuint listBase;
};

} // namespace ondo
