// The hidden GL window of the GL tests and the benchmarks.
#include "offscreen/HiddenGLWindow.h"

namespace offscreen {
namespace {

const char kClassName[] = "OndoHiddenGLWindow";

} // namespace

// On failure, whatever was already made stays in the members, where Destroy or the destructor
// finds it.
bool HiddenGLWindow::Create(int width, int height)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterGLWindowClass(instance, kClassName))
        return false;
    window = CreateWindowExA(0, kClassName, "GL test", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                             instance, nullptr);
    if (!window)
        return false;
    WindowContext context;
    const bool created = CreateContext(window, context);
    // Copied before created is tested, because a failed CreateContext may still have obtained a
    // device context that must be released.
    deviceContext = context.deviceContext;
    renderContext = context.renderContext;
    return created && MakeCurrent();
}

bool HiddenGLWindow::MakeCurrent() { return wglMakeCurrent(deviceContext, renderContext) != FALSE; }

// The context and DC go before the window they belong to. Each handle is nulled once released, so
// the destructor's call after an explicit Destroy does nothing.
void HiddenGLWindow::Destroy()
{
    WindowContext context{deviceContext, renderContext};
    ReleaseContext(window, context);
    deviceContext = nullptr;
    renderContext = nullptr;
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
}

} // namespace offscreen
