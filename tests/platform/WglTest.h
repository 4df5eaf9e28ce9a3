// The fixture of the WGL tests: a window with its own DC, a double-buffered
// RGBA pixel format with depth and stencil, and a context made for it; the
// swap-interval extension's functions, looked up through wglGetProcAddress.
#pragma once

#include "tests/platform/PlatformTest.h"

#include <GL/gl.h>

#include "offscreen/WindowContext.h"

#include <chrono>

typedef BOOL(WINAPI* SwapIntervalFunction)(int interval);
typedef int(WINAPI* GetSwapIntervalFunction)(void);

class WglTest : public PlatformTest {
protected:
    HWND window = NULL;
    HDC dc = NULL;
    HGLRC context = NULL;

    void Prepare(bool shown)
    {
        window = shown ? CreateShownWindow(WS_OVERLAPPEDWINDOW, 160, 120)
                       : CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 160, 120);
        offscreen::WindowContext made;
        const bool created = offscreen::CreateContext(window, made);
        dc = made.deviceContext;
        context = made.renderContext;
        ASSERT_TRUE(created);
    }

    void TearDown() override
    {
        wglMakeCurrent(NULL, NULL);
        if (context)
            wglDeleteContext(context);
        if (window)
            ReleaseDC(window, dc);
        PlatformTest::TearDown();
    }

    template <typename Function>
    static Function Extension(const char* name)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(wglGetProcAddress(name)));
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
