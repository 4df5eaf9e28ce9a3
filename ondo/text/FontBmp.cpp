// FontBmp: glyph display lists from a GDI font, printed at a raster position.
#include "ondo/text/FontBmp.h"

#include <cstring>

namespace ondo {

FontBmp::FontBmp() : listBase(0) { }

FontBmp::~FontBmp() { }

int FontBmp::Build(const char* face, int32_t height, int32_t weight, int32_t italic)
{
    listBase = glGenLists(256);
    HFONT font =
        CreateFontA(height, 0, 0, 0, weight, static_cast<DWORD>(italic), FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    HDC memoryContext = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memoryContext, font);
    // Codes 0 to 254; list listBase + 255 stays empty, so byte 255 draws nothing.
    wglUseFontBitmapsA(memoryContext, 0, 255, listBase);
    SelectObject(memoryContext, previous);
    DeleteObject(font);
    DeleteDC(memoryContext);
    return 1;
}

void FontBmp::PrintAt(const char* text, float x, float y)
{
    // The raster position depends on the modelview matrix alone.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(x, y);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

void FontBmp::Print(const char* text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width == 0 || height == 0)
        return;
    const float deviceX = static_cast<float>(2.0 * x / width - 1.0);
    const float deviceY = static_cast<float>(2.0 * y / height - 1.0);
    PrintAt(text, deviceX, deviceY);
}

} // namespace ondo
