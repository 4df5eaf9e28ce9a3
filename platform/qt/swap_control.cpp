// SwapBuffers, the swap interval and the pacing of swaps.
#include "swap_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "device_contexts.h"
#include "wgl_contexts.h"
#include "window_object.h"
#include "window_widgets.h"

// Last: Xlib's macros would break the Qt headers.
#include <GL/glx.h>

namespace platform {
namespace {

using SwapIntervalExtFunction = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesaFunction = int (*)(unsigned int);

struct NativeSwapControl {
    Display* display = nullptr;
    SwapIntervalExtFunction ext = nullptr;
    SwapIntervalMesaFunction mesa = nullptr;
    bool Available() const { return ext || mesa; }
};

bool HasExtension(const char* list, const char* name)
{
    size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name)) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

const NativeSwapControl& NativeControl()
{
    static NativeSwapControl control = [] {
        NativeSwapControl found;
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        found.display = x11 ? x11->display() : nullptr;
        if (!found.display)
            return found;
        const char* extensions = glXQueryExtensionsString(found.display, DefaultScreen(found.display));
        if (HasExtension(extensions, "GLX_EXT_swap_control"))
            found.ext = reinterpret_cast<SwapIntervalExtFunction>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        else if (HasExtension(extensions, "GLX_MESA_swap_control"))
            found.mesa = reinterpret_cast<SwapIntervalMesaFunction>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        return found;
    }();
    return control;
}

std::shared_ptr<Window> CurrentWindow()
{
    if (!wglGetCurrentContext())
        return nullptr;
    return WindowOfDeviceContext(wglGetCurrentDC());
}

std::chrono::duration<double> RefreshPeriod(const Window& window)
{
    QScreen* screen = window.surface ? window.surface->screen() : QGuiApplication::primaryScreen();
    double rate = screen ? screen->refreshRate() : 0.0;
    if (rate < 1.0)
        rate = 60.0;
    return std::chrono::duration<double>(1.0 / rate);
}

// Without swap control a swap returns at once; wait out the rest of
// `interval` refresh periods since the previous swap, as a synchronised
// swap would.
void PaceSwap(Window& window)
{
    auto now = std::chrono::steady_clock::now();
    if (window.swapInterval <= 0) {
        window.lastPresent = now;
        return;
    }
    auto next = window.lastPresent + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         RefreshPeriod(window) * window.swapInterval);
    if (now < next) {
        std::this_thread::sleep_until(next);
        window.lastPresent = next;
    } else {
        window.lastPresent = now;
    }
}

} // namespace

BOOL WINAPI SwapIntervalEXT(int interval)
{
    if (interval < 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::shared_ptr<Window> window = CurrentWindow();
    if (!window || !window->surface) {
        SetLastError(ERROR_DC_NOT_FOUND);
        return FALSE;
    }
    const NativeSwapControl& native = NativeControl();
    if (native.ext)
        native.ext(native.display, static_cast<GLXDrawable>(window->surface->winId()), interval);
    else if (native.mesa)
        native.mesa(static_cast<unsigned int>(interval));
    window->swapInterval = interval;
    return TRUE;
}

int WINAPI GetSwapIntervalEXT(void)
{
    std::shared_ptr<Window> window = CurrentWindow();
    return window ? window->swapInterval : 0;
}

} // namespace platform

using namespace platform;

BOOL WINAPI SwapBuffers(HDC dc)
{
    std::shared_ptr<platform::Window> window = WindowOfDeviceContext(dc);
    if (!window || !window->surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The context current on this window, else the last one that was.
    HGLRC handle = wglGetCurrentDC() == dc ? wglGetCurrentContext() : window->lastContext;
    std::shared_ptr<RenderingContext> context = FindRenderingContext(handle);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    context->context->swapBuffers(window->surface);
    if (!NativeControl().Available())
        PaceSwap(*window);
    return TRUE;
}
