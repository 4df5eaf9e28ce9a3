// WGL over a window's own DC: the pixel format, a context current before the
// window is shown (and drawn into and read back), wglMakeCurrent(NULL, NULL),
// SwapBuffers presenting, and the swap-interval extension pacing the swaps.
#include "tests/layer/LayerTest.h"

#include <GL/gl.h>

#include <chrono>

namespace {

typedef BOOL(WINAPI* SwapIntervalFunction)(int interval);
typedef int(WINAPI* GetSwapIntervalFunction)(void);

class WglTest : public LayerTest {
protected:
    HWND window = NULL;
    HDC dc = NULL;
    HGLRC context = NULL;

    void Prepare(bool shown)
    {
        window = shown ? CreateShownWindow(WS_OVERLAPPEDWINDOW, 160, 120) : CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 160, 120);
        dc = GetDC(window);
        PIXELFORMATDESCRIPTOR descriptor = {};
        descriptor.nSize = sizeof(descriptor);
        descriptor.nVersion = 1;
        descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        descriptor.iPixelType = PFD_TYPE_RGBA;
        descriptor.cColorBits = 24;
        descriptor.cDepthBits = 16;
        descriptor.cStencilBits = 8;
        int format = ChoosePixelFormat(dc, &descriptor);
        ASSERT_NE(0, format);
        ASSERT_TRUE(SetPixelFormat(dc, format, &descriptor));
        context = wglCreateContext(dc);
        ASSERT_TRUE(context);
    }

    void TearDown() override
    {
        wglMakeCurrent(NULL, NULL);
        if (context)
            wglDeleteContext(context);
        if (window)
            ReleaseDC(window, dc);
        LayerTest::TearDown();
    }

    static void ReadPixel(GLenum buffer, int x, int y, GLubyte rgb[3])
    {
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }

    static void Clear(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    double SecondsPerSwap(int swaps)
    {
        SwapBuffers(dc); // the pace starts from a swap
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < swaps; ++i) {
            Clear(0.0f, 0.0f, static_cast<float>(i % 2));
            SwapBuffers(dc);
        }
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / swaps;
    }
};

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
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(wglMakeCurrent(NULL, NULL));
    EXPECT_EQ(static_cast<HGLRC>(NULL), wglGetCurrentContext());
    EXPECT_EQ(static_cast<HDC>(NULL), wglGetCurrentDC());
    EXPECT_TRUE(wglMakeCurrent(NULL, NULL)) << "releasing when nothing is current succeeds";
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

TEST_F(WglTest, SwapIntervalPacesTheSwaps)
{
    Prepare(true);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    auto setInterval = reinterpret_cast<SwapIntervalFunction>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglSwapIntervalEXT")));
    auto getInterval = reinterpret_cast<GetSwapIntervalFunction>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    ASSERT_TRUE(setInterval);
    ASSERT_TRUE(getInterval);

    double perSwap[3] = {};
    for (int interval = 0; interval <= 2; ++interval) {
        ASSERT_TRUE(setInterval(interval));
        EXPECT_EQ(interval, getInterval());
        perSwap[interval] = SecondsPerSwap(12);
    }
    EXPECT_LT(perSwap[0] * 2, perSwap[1]) << "interval 0 does not wait for the refresh";
    EXPECT_GT(perSwap[2] / perSwap[1], 1.5) << "interval 2 takes two refresh periods";
    EXPECT_LT(perSwap[2] / perSwap[1], 2.6);
    EXPECT_FALSE(setInterval(-1)) << "a negative interval is refused";
}

} // namespace
