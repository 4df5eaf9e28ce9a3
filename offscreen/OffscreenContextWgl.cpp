// OffscreenContext on Windows: the rendering context of a window that is
// never shown, drawn into its back buffer and read back before any swap.
#include "offscreen/OffscreenContext.h"

#include "offscreen/WindowContext.h"

#include <windows.h>

#include <GL/gl.h>

namespace {

const char className[] = "MD2StageOffscreen";

} // namespace

struct OffscreenContext::Host {
    HWND window = NULL;
    HDC deviceContext = NULL;
    HGLRC renderContext = NULL;
};

OffscreenContext::OffscreenContext() = default;

// Handles any stage Create reached: ReleaseContext skips null handles, and the window is destroyed
// last because its DC must be given back first.
OffscreenContext::~OffscreenContext()
{
    if (!host)
        return;
    offscreen::WindowContext context{host->deviceContext, host->renderContext};
    offscreen::ReleaseContext(host->window, context);
    if (host->window)
        DestroyWindow(host->window);
}

// The use is ignored here, as WGL offers no choice of rasteriser.
bool OffscreenContext::Create(int pictureWidth, int pictureHeight, ContextUse)
{
    if (host || pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    // Set before the steps that can fail, so the destructor can release a half-made window or
    // context. It also means that an object whose Create failed after this point refuses another
    // Create.
    host.reset(new Host);
    HINSTANCE instance = GetModuleHandleA(NULL);
    if (!offscreen::RegisterGLWindowClass(instance, className))
        return false;
    // The outer size that gives a client area of the picture's size.
    RECT outer = {0, 0, pictureWidth, pictureHeight};
    AdjustWindowRectEx(&outer, WS_POPUP, FALSE, 0);
    host->window = CreateWindowExA(0, className, "md2stage", WS_POPUP, 0, 0, outer.right - outer.left,
                                   outer.bottom - outer.top, NULL, NULL, instance, NULL);
    if (!host->window)
        return false;
    RECT client = {};
    GetClientRect(host->window, &client);
    // Pixels outside the client area would have no storage in the back buffer, so a window that
    // came out smaller than the picture is refused.
    if (client.right < pictureWidth || client.bottom < pictureHeight)
        return false;
    offscreen::WindowContext context;
    const bool created = offscreen::CreateContext(host->window, context);
    host->deviceContext = context.deviceContext;
    host->renderContext = context.renderContext;
    if (!created || !wglMakeCurrent(host->deviceContext, host->renderContext))
        return false;
    width = pictureWidth;
    height = pictureHeight;
    return true;
}

// Needs a successful Create and this context still current on the calling thread, since the gl
// calls act on whichever context is current.
void OffscreenContext::ReadPixels(std::vector<unsigned char>& rgba) const
{
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(height));
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are expected without padding. An alignment of 8 left by earlier code would pad a
    // 3-pixel row from 12 to 16 bytes and overrun bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // OpenGL delivers the bottom row first, so the rows are reversed: with a height of 3, output
    // row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        memcpy(&rgba[row * static_cast<size_t>(y)], &bottomUp[row * static_cast<size_t>(height - 1 - y)], row);
}
