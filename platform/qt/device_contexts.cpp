// GetDC, ReleaseDC, CreateCompatibleDC, DeleteDC and SelectObject.
#include "device_contexts.h"

#include "gdi_objects.h"
#include "handle_table.h"
#include "window_object.h"

namespace platform {
namespace {

// Hands out device contexts as handles into one table and keeps the selected font for each. A
// window's context is made on first request and cached in the Window, the screen's is made once,
// and memory contexts belong to the caller until DeleteDC. A window context stores the window's
// handle, and WindowOfDeviceContext looks the window up again on each call.
HandleTable<DeviceContext>& DeviceContexts()
{
    static HandleTable<DeviceContext> table(0x00030010);
    return table;
}

HDC ScreenDeviceContext()
{
    static HDC screen = [] {
        auto dc = std::make_shared<DeviceContext>();
        dc->kind = DeviceKind::Screen;
        dc->font = SystemFont();
        return DeviceContexts().Add<HDC>(dc);
    }();
    return screen;
}

} // namespace

std::shared_ptr<DeviceContext> FindDeviceContext(HDC dc) { return dc ? DeviceContexts().Find(dc) : nullptr; }

std::shared_ptr<DeviceContext> FindDeviceContextOrFail(HDC dc)
{
    std::shared_ptr<DeviceContext> found = FindDeviceContext(dc);
    if (!found)
        SetLastError(ERROR_INVALID_HANDLE);
    return found;
}

// Repeated calls give the same handle, so a font selected through one GetDC is still selected at
// the next.
HDC WindowDeviceContext(Window& window)
{
    if (!window.deviceContext) {
        auto dc = std::make_shared<DeviceContext>();
        dc->kind = DeviceKind::Window;
        dc->window = window.handle;
        dc->font = SystemFont();
        window.deviceContext = DeviceContexts().Add<HDC>(dc);
    }
    return window.deviceContext;
}

void ReleaseWindowDeviceContext(Window& window)
{
    if (window.deviceContext)
        DeviceContexts().Remove(window.deviceContext);
    // Clearing the field lets a repeated release do nothing, and a later request would make a new
    // context.
    window.deviceContext = NULL;
}

std::shared_ptr<Window> WindowOfDeviceContext(HDC handle)
{
    std::shared_ptr<DeviceContext> dc = FindDeviceContext(handle);
    if (!dc || dc->kind != DeviceKind::Window)
        return nullptr;
    return FindWindowObject(dc->window);
}

} // namespace platform

using namespace platform;

HDC WINAPI GetDC(HWND window)
{
    if (!window)
        return ScreenDeviceContext();
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    return object ? WindowDeviceContext(*object) : NULL;
}

int WINAPI ReleaseDC(HWND, HDC dc)
{
    // Own DCs stay with their window; releasing them is allowed and does nothing.
    return FindDeviceContext(dc) ? 1 : 0;
}

HDC WINAPI CreateCompatibleDC(HDC reference)
{
    // The reference is checked but nothing is taken from it; null is accepted, and the new context
    // starts with the system font.
    if (reference && !FindDeviceContextOrFail(reference))
        return NULL;
    auto dc = std::make_shared<DeviceContext>();
    dc->kind = DeviceKind::Memory;
    dc->font = SystemFont();
    return DeviceContexts().Add<HDC>(dc);
}

BOOL WINAPI DeleteDC(HDC handle)
{
    std::shared_ptr<DeviceContext> dc = FindDeviceContextOrFail(handle);
    // Window and screen contexts are refused, since their handles are cached and would go stale.
    if (!dc || dc->kind != DeviceKind::Memory)
        return FALSE;
    DeviceContexts().Remove(handle);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object)
{
    std::shared_ptr<DeviceContext> dc = FindDeviceContextOrFail(handle);
    std::shared_ptr<GdiObject> selected = FindGdiObject(object);
    if (!dc || !selected || !selected->isFont) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    // The old font goes back to the caller, who can select it again afterwards.
    HGDIOBJ previous = dc->font;
    dc->font = object;
    return previous;
}
