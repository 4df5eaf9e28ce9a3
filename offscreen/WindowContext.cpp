// The pixel format and rendering context of a window.
#include "offscreen/WindowContext.h"

namespace offscreen {

bool RegisterGLWindowClass(HINSTANCE instance, const char* className)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // A DC of the window's own keeps its pixel format and stays valid for the context as long as
    // the window lives.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    // A second window of the same class finds the name taken, which counts as success.
    return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CreateContext(HWND window, WindowContext& context)
{
    context.deviceContext = GetDC(window);
    if (!context.deviceContext)
        return false;
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cAlphaBits = 8;
    descriptor.cDepthBits = 24;
    descriptor.cStencilBits = 8;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    // ChoosePixelFormat returns the nearest format, not necessarily one with all the bits asked
    // for. The format has to be set before wglCreateContext, and Windows lets a window's format be
    // set only once.
    const int format = ChoosePixelFormat(context.deviceContext, &descriptor);
    if (format == 0 || !SetPixelFormat(context.deviceContext, format, &descriptor))
        return false;
    context.renderContext = wglCreateContext(context.deviceContext);
    return context.renderContext != nullptr;
}

void ReleaseContext(HWND window, WindowContext& context)
{
    if (context.renderContext) {
        // Another context that is current on this thread is left current.
        if (wglGetCurrentContext() == context.renderContext)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context.renderContext);
        // Cleared in the caller's struct, so releasing the same struct twice is harmless.
        context.renderContext = nullptr;
    }
    if (context.deviceContext) {
        ReleaseDC(window, context.deviceContext);
        context.deviceContext = nullptr;
    }
}

} // namespace offscreen
