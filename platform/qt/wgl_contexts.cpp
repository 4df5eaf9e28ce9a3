// wglCreateContext, wglDeleteContext, wglMakeCurrent, wglGetCurrentContext,
// wglGetCurrentDC and wglGetProcAddress. A context can be made current on a
// window that was never shown: its native surface exists from creation on.
#include "wgl_contexts.h"

#include <GL/gl.h>

#include <cstring>

#include "application.h"
#include "client_area.h"
#include "device_contexts.h"
#include "handle_table.h"
#include "swap_control.h"
#include "window_object.h"
#include "window_widgets.h"

namespace platform {
namespace {

// Maps HGLRC handles to QOpenGLContext objects and keeps, for each thread, the context and device
// context it made current. A device context leads to its window, whose surface and pixel format
// must both be set before wglCreateContext or a binding wglMakeCurrent goes ahead. The two getters
// first compare the thread's record with Qt's own current context, and wglGetProcAddress relies on
// that check before it asks Qt for a function.
HandleTable<RenderingContext>& Contexts()
{
    // The table is allocated once and never deleted, so no static destructor touches it after
    // main; the exit callback empties it instead.
    static HandleTable<RenderingContext>* table = [] {
        // Contexts go before the QApplication that their surfaces belong to.
        AtApplicationExit([] { Contexts().Clear(); });
        return new HandleTable<RenderingContext>(0x00040010);
    }();
    return *table;
}

thread_local HGLRC currentContext = NULL;
thread_local HDC currentDeviceContext = NULL;

// Qt may release a context behind the layer's back (a destroyed surface).
void ForgetContextQtReleased()
{
    std::shared_ptr<RenderingContext> context = FindRenderingContext(currentContext);
    // The record is dropped when the handle is no longer in the table or when Qt has another
    // context, or none, current on this thread.
    if (!context || QOpenGLContext::currentContext() != context->context.get()) {
        currentContext = NULL;
        currentDeviceContext = NULL;
    }
}

void SetInitialViewport(RenderingContext& context, Window& window)
{
    // Done once per context, so a later wglMakeCurrent, even on another window, keeps the viewport
    // the program chose. The context must already be current, since the gl calls act on it; a 640
    // by 480 client gives 0, 0, 640, 480.
    if (context.viewportSet)
        return;
    LayOutClientArea(window);
    RECT client = ClientRect(window);
    glViewport(0, 0, client.right, client.bottom);
    glScissor(0, 0, client.right, client.bottom);
    context.viewportSet = true;
}

// Function pointers travel as PROC, whatever their type, as on Win32.
template <class Function>
PROC AsProc(Function function)
{
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(function));
}

// A program reads these names and then asks wglGetProcAddress for the functions, so this string
// and the table of own functions there must change together.
const char* WINAPI GetExtensionsStringEXT(void) { return "WGL_EXT_extensions_string WGL_EXT_swap_control"; }

const char* WINAPI GetExtensionsStringARB(HDC) { return GetExtensionsStringEXT(); }

} // namespace

std::shared_ptr<RenderingContext> FindRenderingContext(HGLRC context)
{
    return context ? Contexts().Find(context) : nullptr;
}

} // namespace platform

using namespace platform;

HGLRC WINAPI wglCreateContext(HDC dc)
{
    std::shared_ptr<Window> window = WindowOfDeviceContext(dc);
    if (!window || !window->surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    if (!window->pixelFormat) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return NULL;
    }
    auto context = std::make_shared<RenderingContext>();
    context->context = std::make_unique<QOpenGLContext>();
    // Format and screen take effect in create(), so they are set first. ClientSurface uses the
    // same FixedSurfaceFormat, which keeps context and surface compatible.
    context->context->setFormat(FixedSurfaceFormat());
    context->context->setScreen(window->surface->screen());
    if (!context->context->create()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return NULL;
    }
    return Contexts().Add<HGLRC>(context);
}

BOOL WINAPI wglDeleteContext(HGLRC handle)
{
    std::shared_ptr<RenderingContext> context = FindRenderingContext(handle);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Released before it leaves the table; the local shared_ptr keeps the object alive until the
    // function returns.
    if (handle == currentContext) {
        context->context->doneCurrent();
        currentContext = NULL;
        currentDeviceContext = NULL;
    }
    Contexts().Remove(handle);
    return TRUE;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC handle)
{
    if (!handle) {
        // With nothing current, only a DC makes the release succeed.
        if (!currentContext && !dc) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (std::shared_ptr<RenderingContext> current = FindRenderingContext(currentContext))
            current->context->doneCurrent();
        currentContext = NULL;
        currentDeviceContext = NULL;
        return TRUE;
    }
    std::shared_ptr<RenderingContext> context = FindRenderingContext(handle);
    std::shared_ptr<Window> window = WindowOfDeviceContext(dc);
    if (!context || !window || !window->surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!window->pixelFormat) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (!context->context->makeCurrent(window->surface)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SetInitialViewport(*context, *window);
    // The record changes only after Qt has made the context current, so a failed call leaves the
    // thread's handles as they were.
    window->lastContext = handle;
    currentContext = handle;
    currentDeviceContext = dc;
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void)
{
    ForgetContextQtReleased();
    return currentContext;
}

HDC WINAPI wglGetCurrentDC(void)
{
    ForgetContextQtReleased();
    return currentDeviceContext;
}

PROC WINAPI wglGetProcAddress(LPCSTR name)
{
    // As on Win32, nothing is found without a current context.
    if (!name || !wglGetCurrentContext())
        return NULL;
    static const struct {
        const char* name;
        PROC procedure;
    } own[] = {
        {"wglSwapIntervalEXT", AsProc(&SwapIntervalEXT)},
        {"wglGetSwapIntervalEXT", AsProc(&GetSwapIntervalEXT)},
        {"wglGetExtensionsStringEXT", AsProc(&GetExtensionsStringEXT)},
        {"wglGetExtensionsStringARB", AsProc(&GetExtensionsStringARB)},
    };
    for (const auto& entry : own)
        if (std::strcmp(entry.name, name) == 0)
            return entry.procedure;
    // Other names beginning with wgl get NULL and do not reach Qt.
    if (std::strncmp(name, "wgl", 3) == 0)
        return NULL;
    // currentContext() cannot be null here: wglGetCurrentContext returned a handle only after
    // finding its context equal to Qt's current one.
    return AsProc(QOpenGLContext::currentContext()->getProcAddress(name));
}
