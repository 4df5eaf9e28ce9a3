// FontBmp: glyph lists from the GDI font, raster positions and list state
// around printing.
#include <gtest/gtest.h>

#include "tests/support/GLContext.h"
#include "ondo/text/FontBmp.h"

namespace {

// One font and one window serve the whole suite, so lists are built once. Each test starts from
// the viewport and matrices set in SetUp, but other GL state carries over and a test that changes
// it must put it back.
class FontBmpTest : public testsupport::GLContextTest {
protected:
    static void SetUpTestSuite()
    {
        testsupport::GLContextTest::SetUpTestSuite();
        // Without a window there is nothing to build lists in: font stays null and built stays 0.
        if (glWindow) {
            font = new ondo::FontBmp;
            built = font->Build("ARIAL", 14, FW_NORMAL, 0);
        }
    }
    static void TearDownTestSuite()
    {
        // The font goes before the base teardown, while the window it was built in still exists.
        // Deleting null is harmless.
        delete font;
        font = nullptr;
        testsupport::GLContextTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        testsupport::GLContextTest::SetUp();
        // The same 256 by 400 that the tests pass to Print. With identity matrices, -1 to 1 spans
        // the viewport.
        glViewport(0, 0, 256, 400);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    struct Raster {
        float x, y;
        bool valid;
    };
    static Raster RasterPosition()
    {
        GLfloat position[4];
        GLboolean valid = GL_FALSE;
        // GL reports this in window coordinates, with y counted from the bottom, and writes four
        // floats.
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        return {position[0], position[1], valid == GL_TRUE};
    }

    static ondo::FontBmp* font;
    static int built;
};

ondo::FontBmp* FontBmpTest::font = nullptr;
int FontBmpTest::built = 0;

TEST_F(FontBmpTest, BuildMakesGlyphListsAndReportsSuccess)
{
    EXPECT_EQ(built, 1);
    ASSERT_NE(font->listBase, 0u);
    EXPECT_TRUE(glIsList(font->listBase + 'A'));
    EXPECT_TRUE(glIsList(font->listBase + 254));
}

TEST_F(FontBmpTest, ConstructedWithoutLists)
{
    ondo::FontBmp fresh;
    EXPECT_EQ(fresh.listBase, 0u);
}

TEST_F(FontBmpTest, PixelPositionBecomesTheRasterPosition)
{
    // An empty string still sets the raster position, which shows the placement without any glyph
    // advance. Pixel 5 of 256 is -1 + 2 * 5 / 256 in clip space and comes back as 5.
    font->Print("", 5, 43, 256, 400);
    const Raster raster = RasterPosition();
    EXPECT_TRUE(raster.valid);
    EXPECT_FLOAT_EQ(raster.x, 5.0f);
    EXPECT_FLOAT_EQ(raster.y, 43.0f);
}

TEST_F(FontBmpTest, GlyphsAdvanceTheRasterPosition)
{
    font->Print("W", 5, 43, 256, 400);
    const float afterOne = RasterPosition().x;
    font->Print("WW", 5, 43, 256, 400);
    const float afterTwo = RasterPosition().x;
    EXPECT_GT(afterOne, 5.0f);
    EXPECT_FLOAT_EQ(afterTwo - 5.0f, 2 * (afterOne - 5.0f));
    EXPECT_FLOAT_EQ(RasterPosition().y, 43.0f);
}

TEST_F(FontBmpTest, ByteTwoFiftyFiveDrawsNothingAndDoesNotAdvance)
{
    font->Print("A", 5, 43, 256, 400);
    const float plain = RasterPosition().x;
    font->Print("A\xff\xff", 5, 43, 256, 400);
    EXPECT_FLOAT_EQ(RasterPosition().x, plain);
}

TEST_F(FontBmpTest, PrintingKeepsTheListBaseAndTheProjection)
{
    // The list base, projection and matrix mode are all given values other than the defaults, so a
    // reset to defaults cannot pass for a restore.
    glListBase(7);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 10, 0, 10, -1, 1);
    GLfloat before[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glMatrixMode(GL_TEXTURE);

    font->PrintAt("abc", 0.0f, 0.0f);

    GLint listBase = 0, matrixMode = 0;
    glGetIntegerv(GL_LIST_BASE, &listBase);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(listBase, 7);
    // The mode is not put back to GL_TEXTURE: printing leaves modelview current.
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    // The context is shared with the tests that follow.
    glListBase(0);
}

TEST_F(FontBmpTest, StartOutsideTheViewportInvalidatesTheRasterPosition)
{
    // A start outside -1 to 1 is clipped, and GL then marks the raster position invalid.
    font->PrintAt("abc", 1.5f, 0.0f);
    EXPECT_FALSE(RasterPosition().valid);
    font->PrintAt("abc", 0.0f, -1.2f);
    EXPECT_FALSE(RasterPosition().valid);
}

TEST_F(FontBmpTest, ZeroViewportSizeDrawsNothing)
{
    // Puts the raster position at x = 10; the two calls with a zero size must not move it to 5.
    font->Print("", 10, 10, 256, 400);
    font->Print("abc", 5, 43, 0, 400);
    font->Print("abc", 5, 43, 256, 0);
    EXPECT_FLOAT_EQ(RasterPosition().x, 10.0f);
}

TEST_F(FontBmpTest, ModelviewMatrixMovesTheText)
{
    // The start x of -1 becomes -0.5, a quarter of the way across, which is pixel 64 of 256.
    glTranslatef(0.5f, 0.0f, 0.0f);
    font->PrintAt("", -1.0f, -1.0f);
    EXPECT_FLOAT_EQ(RasterPosition().x, 0.25f * 256);
}

} // namespace
