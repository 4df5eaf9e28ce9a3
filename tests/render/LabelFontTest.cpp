// The overlay's font off-screen: FontBmp builds its glyph lists in the
// off-screen context as it does in a window (GDI on Windows; on Linux the
// off-screen layer's CreateFontA, memory DC and wglUseFontBitmapsA), with
// advance widths of an Arial-like face and glyphs that draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/Stage.h"
#include "ondo/text/FontBmp.h"

namespace {

class LabelFontTest : public ::testing::Test {
protected:
    Stage stage;
    ondo::FontBmp font;

    void SetUp() override
    {
        ASSERT_TRUE(stage.Open(96, 24));
        ASSERT_EQ(1, font.Build("ARIAL", 14, 400, 0));
        ASSERT_NE(0u, font.listBase);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, 96, 24);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
    }

    // How far the glyph's list moves the raster position, in pixels.
    float Advance(unsigned char code)
    {
        glRasterPos2f(-1.0f, -1.0f);
        GLfloat before[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
        glCallList(font.listBase + code);
        GLfloat after[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
        EXPECT_EQ(before[1], after[1]) << "glyphs advance along the line";
        return after[0] - before[0];
    }
};

TEST_F(LabelFontTest, GlyphsAdvanceAsAnArialLikeFaceOf14PixelCells)
{
    const struct {
        unsigned char code;
        float least, most;
    } glyphs[] = {{'i', 2, 5}, {'A', 7, 11}, {'W', 11, 16}, {'0', 6, 9}};
    for (const auto& glyph : glyphs) {
        const float advance = Advance(glyph.code);
        EXPECT_GE(advance, glyph.least) << "'" << glyph.code << "'";
        EXPECT_LE(advance, glyph.most) << "'" << glyph.code << "'";
    }
    EXPECT_EQ(0.0f, Advance(255)) << "list 255 stays empty";
}

TEST_F(LabelFontTest, PrintedTextLightsPixelsOnItsLine)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    font.Print("Wg", 3, 8, 96, 24);
    Picture picture;
    stage.ReadBack(picture);
    int lit = 0, left = 96, right = -1, top = 24, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y)[0] < 128)
                continue;
            ++lit;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_GE(left, 3);
    EXPECT_LE(right, 3 + 24) << "two glyphs";
    // Baseline 8 pixels above the bottom: W rises above it, g descends below.
    EXPECT_LE(top, 24 - 8 - 8);
    EXPECT_GE(bottom, 24 - 8);
}

} // namespace
