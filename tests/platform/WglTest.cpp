// WGL over a window's own DC: the pixel format, a context current before the
// window is shown (and drawn into and read back), wglMakeCurrent(NULL, NULL),
// SwapBuffers presenting, and the swap-interval extension's setting.
#include "tests/platform/WglTest.h"

#include <cstring>

namespace {

TEST_F(WglTest, PixelFormatHasTheRequestedBuffers)
{
    Prepare(false);
    PIXELFORMATDESCRIPTOR described = {};
    int format = GetPixelFormat(dc);
    ASSERT_NE(0, format);
    ASSERT_NE(0, DescribePixelFormat(dc, format, sizeof(described), &described));
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(needed, described.dwFlags & needed);
    EXPECT_EQ(PFD_TYPE_RGBA, described.iPixelType);
    EXPECT_GE(described.cColorBits, 24);
    EXPECT_GE(described.cDepthBits, 16);
    EXPECT_GE(described.cStencilBits, 8);

    ASSERT_TRUE(wglMakeCurrent(dc, context));
    GLint stencil = 0, depth = 0;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_GE(stencil, 8);
    EXPECT_GE(depth, 16);
    EXPECT_TRUE(doubleBuffered);
}

TEST_F(WglTest, ContextIsCurrentAndDrawsBeforeTheWindowIsShown)
{
    Prepare(false);
    ASSERT_FALSE(IsWindowVisible(window));
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_EQ(context, wglGetCurrentContext());
    EXPECT_EQ(dc, wglGetCurrentDC());
    EXPECT_TRUE(glGetString(GL_VERSION));

    RECT client = {};
    GetClientRect(window, &client);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(client.right, viewport[2]) << "the first viewport is the client area";
    EXPECT_EQ(client.bottom, viewport[3]);

    // Read back before the swap, as the viewer's tests do.
    Clear(1.0f, 0.0f, 0.0f);
    GLubyte rgb[3] = {};
    ReadPixel(GL_BACK, client.right / 2, client.bottom / 2, rgb);
    EXPECT_EQ(255, rgb[0]);
    EXPECT_EQ(0, rgb[1]);
    EXPECT_EQ(0, rgb[2]);
}

TEST_F(WglTest, MakeCurrentWithNullReleasesTheContext)
{
    Prepare(false);
    EXPECT_TRUE(wglMakeCurrent(dc, NULL)) << "with a DC, releasing when nothing is current succeeds";
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(wglMakeCurrent(NULL, NULL));
    EXPECT_EQ(static_cast<HGLRC>(NULL), wglGetCurrentContext());
    EXPECT_EQ(static_cast<HDC>(NULL), wglGetCurrentDC());
    // Windows also sets ERROR_INVALID_HANDLE here; Wine leaves the last error alone.
    EXPECT_FALSE(wglMakeCurrent(NULL, NULL)) << "neither a context to release nor a DC";
    EXPECT_EQ(static_cast<PROC>(NULL), wglGetProcAddress("wglSwapIntervalEXT")) << "nothing without a context";
}

TEST_F(WglTest, SwapBuffersPresentsTheBackBuffer)
{
    Prepare(true);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    const struct {
        float r, g, b;
        COLORREF shown;
    } frames[] = {{1, 0, 0, RGB(255, 0, 0)}, {0, 1, 0, RGB(0, 255, 0)}};
    for (const auto& frame : frames) {
        Clear(frame.r, frame.g, frame.b);
        glFinish();
        EXPECT_NE(frame.shown, GetPixel(dc, 80, 60)) << "not on the screen before the swap";
        ASSERT_TRUE(SwapBuffers(dc));
        glFinish();
        EXPECT_EQ(frame.shown, GetPixel(dc, 80, 60)) << "on the screen after it";
    }
}

TEST_F(WglTest, SwapIntervalIsSetAndReadBack)
{
    Prepare(true);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    auto setInterval = Extension<SwapIntervalFunction>("wglSwapIntervalEXT");
    auto getInterval = Extension<GetSwapIntervalFunction>("wglGetSwapIntervalEXT");
    ASSERT_TRUE(setInterval);
    ASSERT_TRUE(getInterval);
    for (int interval : {0, 2, 1}) {
        ASSERT_TRUE(setInterval(interval)) << "interval " << interval;
        EXPECT_EQ(interval, getInterval());
        EXPECT_TRUE(SwapBuffers(dc)) << "interval " << interval;
    }

    // A negative interval (late swaps tear) exists only with WGL_EXT_swap_control_tear.
    auto extensions = Extension<const char*(WINAPI*)(void)>("wglGetExtensionsStringEXT");
    ASSERT_TRUE(extensions);
    if (!std::strstr(extensions(), "WGL_EXT_swap_control_tear")) {
        EXPECT_FALSE(setInterval(-1)) << "a negative interval is refused";
        EXPECT_EQ(1, getInterval()) << "the refused interval changes nothing";
    }
}

} // namespace
