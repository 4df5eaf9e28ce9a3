// wglUseFontBitmapsA: glyphs of the DC's font, rasterised by Qt without
// antialiasing, as one-bit glBitmap display lists. Each list draws its glyph
// at the raster position and advances it by the glyph's advance width.
// A positive GDI height is the cell height (ascent plus descent), a negative
// one the character (em) height, both in pixels at 96 dpi.
#include <windows.h>

#include <GL/gl.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <vector>

#include "ansi_text.h"
#include "application.h"
#include "device_contexts.h"
#include "gdi_objects.h"

using namespace platform;

namespace {

const int dotsPerMeterAt96Dpi = 3780;

// QImages rasterise at 96 dpi, so that point sizes below are pixel-exact.
QImage Canvas(int width, int height)
{
    QImage canvas(std::max(width, 1), std::max(height, 1), QImage::Format_Grayscale8);
    canvas.setDotsPerMeterX(dotsPerMeterAt96Dpi);
    canvas.setDotsPerMeterY(dotsPerMeterAt96Dpi);
    canvas.fill(0);
    return canvas;
}

double EmPixels(const Font& font, const QFont& base, QPaintDevice* device)
{
    if (font.height < 0)
        return -font.height;
    int height = font.height ? font.height : 16;
    // The cell is the em scaled by (ascent + descent) / em; measure it on a large size.
    QFont probe(base, device);
    probe.setPointSizeF(100.0 * 72.0 / 96.0);
    QFontMetricsF metrics(probe, device);
    double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? height * 100.0 / cell : height;
}

QFont QtFont(const Font& font, QPaintDevice* device)
{
    QFont qtFont(FromAnsi(font.face), -1, -1, font.italic);
    qtFont.setWeight(static_cast<QFont::Weight>(std::min(std::max(font.weight, 100), 900)));
    qtFont.setUnderline(font.underline);
    qtFont.setStrikeOut(font.strikeOut);
    qtFont.setStyleStrategy(QFont::NoAntialias);
    qtFont.setHintingPreference(QFont::PreferFullHinting);
    qtFont = QFont(qtFont, device);
    qtFont.setPointSizeF(EmPixels(font, qtFont, device) * 72.0 / 96.0);
    return qtFont;
}

QChar CharacterOfCode(DWORD code)
{
    return code < 256 ? QChar(static_cast<char16_t>(Windows1252ToUnicode(static_cast<unsigned char>(code))))
                      : QChar(static_cast<char16_t>(code));
}

struct Glyph {
    int width = 0;
    int height = 0;
    float xOrigin = 0;
    float yOrigin = 0;
    float advance = 0;
    std::vector<GLubyte> rows; // bottom row first, each padded to whole bytes
};

// The smallest rectangle of lit canvas pixels; empty when none is lit.
QRect InkBounds(const QImage& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = canvas.constScanLine(y);
        int first = 0;
        while (first < width && row[first] < 128)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (row[last] < 128)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Draws each glyph on one canvas with one painter, which stays open for the
// whole font: opening a painter per glyph costs more than the glyph.
class GlyphRasteriser {
public:
    GlyphRasteriser(QImage& target, const QFont& font, int ascent)
        : canvas(target),
          metrics(font, &target),
          painter(&target),
          origin(target.width() / 4, target.width() / 4 + ascent)
    {
        painter.setFont(font);
        painter.setPen(Qt::white);
    }

    Glyph Rasterise(QChar character)
    {
        Glyph glyph;
        glyph.advance = static_cast<float>(std::round(metrics.horizontalAdvance(character)));
        if (character.isNull() || !character.isPrint() || character.isSpace())
            return glyph;

        painter.fillRect(canvas.rect(), Qt::black);
        painter.drawText(origin, QString(character));
        const QRect ink = InkBounds(canvas);
        if (ink.isEmpty())
            return glyph;

        glyph.width = ink.width();
        glyph.height = ink.height();
        // glBitmap's origin is measured from the bitmap's lower left corner; the
        // pen sits on the baseline, between image rows origin.y - 1 and origin.y.
        glyph.xOrigin = static_cast<float>(origin.x() - ink.left());
        glyph.yOrigin = static_cast<float>(ink.bottom() + 1 - origin.y());
        int bytesPerRow = (glyph.width + 7) / 8;
        glyph.rows.assign(static_cast<size_t>(bytesPerRow * glyph.height), 0);
        for (int r = 0; r < glyph.height; ++r) {
            const uchar* source = canvas.constScanLine(ink.bottom() - r) + ink.left();
            GLubyte* target = &glyph.rows[static_cast<size_t>(r * bytesPerRow)];
            for (int x = 0; x < glyph.width; ++x)
                if (source[x] >= 128)
                    target[x / 8] = static_cast<GLubyte>(target[x / 8] | (0x80 >> (x % 8)));
        }
        return glyph;
    }

private:
    QImage& canvas;
    QFontMetricsF metrics;
    QPainter painter;
    const QPoint origin;
};

} // namespace

BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    std::shared_ptr<DeviceContext> context = FindDeviceContextOrFail(dc);
    if (!context || !wglGetCurrentContext())
        return FALSE;
    std::shared_ptr<GdiObject> selected = FindGdiObject(context->font);
    Font font = selected ? selected->font : Font();
    EnsureApplication();

    QImage measure = Canvas(1, 1);
    QFont qtFont = QtFont(font, &measure);
    QFontMetricsF metrics(qtFont, &measure);
    int cell = static_cast<int>(std::ceil(metrics.ascent() + metrics.descent()));
    int side = 2 * std::max(cell, static_cast<int>(std::ceil(metrics.maxWidth()))) + 8;
    QImage canvas = Canvas(side, side);
    int ascent = static_cast<int>(std::ceil(metrics.ascent()));

    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    GlyphRasteriser rasteriser(canvas, qtFont, ascent);
    for (DWORD i = 0; i < count; ++i) {
        Glyph glyph = rasteriser.Rasterise(CharacterOfCode(first + i));
        glNewList(listBase + i, GL_COMPILE);
        // Mesa drops the advance of a listed glBitmap without an image, so an
        // empty glyph (the space) still passes a pointer.
        static const GLubyte noPixels = 0;
        glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.advance, 0.0f,
                 glyph.rows.empty() ? &noPixels : glyph.rows.data());
        glEndList();
    }
    glPopClientAttrib();
    return TRUE;
}
