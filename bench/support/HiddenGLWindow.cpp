// The benchmarks' GL window: the viewer's pixel format (colour, depth,
// stencil, double buffer) on a window of its own class.
#include "bench/support/HiddenGLWindow.h"

namespace bench {
namespace {

const char kClassName[] = "Md2BenchGLWindow";

bool RegisterBenchClass(HINSTANCE instance)
{
    static const bool registered = [instance] {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kClassName;
        return RegisterClassExA(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

bool HiddenGLWindow::Create(int width, int height)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterBenchClass(instance))
        return false;
    window = CreateWindowExA(0, kClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                             instance, nullptr);
    if (!window)
        return false;
    deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    descriptor.cStencilBits = 8;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(deviceContext, &descriptor);
    if (format == 0 || !SetPixelFormat(deviceContext, format, &descriptor))
        return false;
    renderContext = wglCreateContext(deviceContext);
    return renderContext && wglMakeCurrent(deviceContext, renderContext);
}

HiddenGLWindow::~HiddenGLWindow()
{
    if (renderContext) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(renderContext);
    }
    if (deviceContext)
        ReleaseDC(window, deviceContext);
    if (window)
        DestroyWindow(window);
}

} // namespace bench
