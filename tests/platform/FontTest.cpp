// wglUseFontBitmapsA with a CreateFontA font in a memory DC: one display list
// per character, each a glyph bitmap that advances the raster position.
#include "tests/platform/PlatformTest.h"

#include <GL/gl.h>

#include "offscreen/WindowContext.h"

namespace {

class FontTest : public PlatformTest {
protected:
    HWND window = NULL;
    HDC dc = NULL;
    HGLRC context = NULL;
    GLuint base = 0;
    const int width = 200;
    const int height = 60;

    void SetUp() override
    {
        PlatformTest::SetUp();
        window = CreateTestWindow(WS_POPUP, 0, width, height);
        offscreen::WindowContext made;
        ASSERT_TRUE(offscreen::CreateContext(window, made));
        dc = made.deviceContext;
        context = made.renderContext;
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        // Window coordinates: one unit a pixel, y up from the bottom.
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        base = glGenLists(256);
    }

    void TearDown() override
    {
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(context);
        ReleaseDC(window, dc);
        PlatformTest::TearDown();
    }

    // Codes first to first + count - 1 into lists from listBase (0 for base).
    void BuildArial14(DWORD first = 0, DWORD count = 255, GLuint listBase = 0)
    {
        HFONT font = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "ARIAL");
        ASSERT_TRUE(font);
        HDC memory = CreateCompatibleDC(NULL);
        ASSERT_TRUE(memory);
        HGDIOBJ previous = SelectObject(memory, font);
        ASSERT_TRUE(previous);
        EXPECT_TRUE(wglUseFontBitmapsA(memory, first, count, listBase ? listBase : base));
        EXPECT_EQ(static_cast<HGDIOBJ>(font), SelectObject(memory, previous));
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_TRUE(DeleteDC(memory));
    }

    // The raster position goes through the matrices as floats, so positions
    // are compared to a hundredth of a pixel; a glyph moves it by whole pixels.
    static constexpr float samePosition = 0.01f;

    float Advance(unsigned char character) { return ListAdvance(base + character); }

    float ListAdvance(GLuint list)
    {
        glRasterPos2i(10, 20);
        glCallList(list);
        GLfloat position[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        return position[0] - 10.0f;
    }

    // The window's red channel after drawing display list `list` at (10, 20).
    std::vector<GLubyte> Drawn(GLuint list)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glRasterPos2i(10, 20);
        glCallList(list);
        std::vector<GLubyte> pixels(static_cast<size_t>(width * height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Rows (from the bottom) of the lit pixels after drawing `character` at (10, 20).
    void InkRows(unsigned char character, int& lowest, int& highest)
    {
        const std::vector<GLubyte> pixels = Drawn(base + character);
        lowest = height;
        highest = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<size_t>(y * width + x)] > 128) {
                    lowest = std::min(lowest, y);
                    highest = std::max(highest, y);
                }
    }
};

TEST_F(FontTest, OneListPerCharacterAndNoneBeyond)
{
    BuildArial14();
    for (unsigned code = 0; code < 255; ++code)
        EXPECT_TRUE(glIsList(base + code)) << "code " << code;
    EXPECT_NEAR(0.0f, Advance(255), samePosition) << "count 255 leaves the last list empty";
    EXPECT_GT(Advance(254), 0.0f) << "code 254 is the last glyph";
}

TEST_F(FontTest, EachGlyphAdvancesTheRasterPositionByItsWidth)
{
    BuildArial14();
    const unsigned char characters[] = {'A', 'W', 'i', '1', ' ', '.'};
    for (unsigned char c : characters)
        EXPECT_GT(Advance(c), 0.0f) << "'" << c << "'";
    EXPECT_GT(Advance('W'), Advance('i')) << "a proportional face";
    EXPECT_NEAR(Advance('1'), Advance('7'), samePosition) << "digits share one width";

    glRasterPos2i(10, 20);
    glListBase(base);
    glCallLists(3, GL_UNSIGNED_BYTE, "AWi");
    GLfloat position[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    EXPECT_NEAR(10.0f + Advance('A') + Advance('W') + Advance('i'), position[0], samePosition) << "advances add up";
}

TEST_F(FontTest, GlyphsSitOnTheBaselineWithinTheCellHeight)
{
    BuildArial14();
    const struct {
        unsigned char character;
        bool descends;
    } cases[] = {{'A', false}, {'H', false}, {'p', true}, {'g', true}};
    for (const auto& test : cases) {
        int lowest = 0, highest = 0;
        InkRows(test.character, lowest, highest);
        ASSERT_GE(highest, lowest) << "'" << test.character << "' draws something";
        if (test.descends)
            EXPECT_LT(lowest, 20) << "'" << test.character << "' goes below the baseline";
        else
            EXPECT_EQ(20, lowest) << "'" << test.character << "' stands on the baseline";
        EXPECT_LT(highest - lowest + 1, 14) << "'" << test.character << "' fits the 14-pixel cell";
        EXPECT_GE(lowest, 20 - 4) << "'" << test.character << "' within the descent";
    }
    int lowest = 0, highest = 0;
    InkRows(' ', lowest, highest);
    EXPECT_LT(highest, lowest) << "a space draws nothing";
}

// The glyphs of one font share a canvas; each must come out as it does alone.
TEST_F(FontTest, AGlyphIsTheSameAloneAsAfterOthers)
{
    BuildArial14();
    const GLuint alone = glGenLists(1);
    const unsigned char characters[] = {'.', 'i', 'l', 'y', 0xE9};
    for (unsigned char c : characters) {
        BuildArial14(c, 1, alone);
        EXPECT_EQ(Drawn(base + c), Drawn(alone)) << "code " << int(c);
        EXPECT_NEAR(Advance(c), ListAdvance(alone), samePosition) << "code " << int(c);
    }
}

} // namespace
