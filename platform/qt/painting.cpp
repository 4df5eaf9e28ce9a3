// InvalidateRect, ValidateRect, GetUpdateRect, BeginPaint, EndPaint and
// UpdateWindow. The queue generates WM_PAINT for a visible window whose
// update region is not empty; BeginPaint empties it.
#include <windows.h>

#include <algorithm>

#include "client_area.h"
#include "device_contexts.h"
#include "painting.h"
#include "window_object.h"

using namespace platform;

namespace {

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT Intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b)
{
    if (IsEmpty(a))
        return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void Invalidate(Window& window, const RECT* rect, bool erase)
{
    RECT client = ClientRect(window);
    RECT area = rect ? Intersection(*rect, client) : client;
    if (IsEmpty(area) && !IsEmpty(client))
        return;
    window.updateRect = window.updatePending ? Union(window.updateRect, area) : area;
    window.updatePending = true;
    window.erasePending = window.erasePending || erase;
}

void Validate(Window& window)
{
    window.updatePending = false;
    window.erasePending = false;
    window.updateRect = RECT{0, 0, 0, 0};
}

} // namespace

namespace platform {

void InvalidateWholeClient(HWND handle, bool erase)
{
    if (std::shared_ptr<Window> window = FindWindowObject(handle))
        Invalidate(*window, NULL, erase);
}

} // namespace platform

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (!window) {
        // A null window stands for all of them.
        for (const std::shared_ptr<Window>& object : AllWindowObjects())
            if (!(object->style & WS_CHILD))
                Invalidate(*object, NULL, erase != FALSE);
        return TRUE;
    }
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    if (!object)
        return FALSE;
    Invalidate(*object, rect, erase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect)
{
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    if (!object)
        return FALSE;
    // The region is one rectangle: it goes when the validated part covers it.
    if (!rect || (rect->left <= object->updateRect.left && rect->top <= object->updateRect.top &&
                  rect->right >= object->updateRect.right && rect->bottom >= object->updateRect.bottom))
        Validate(*object);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL)
{
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    if (!object)
        return FALSE;
    if (rect)
        *rect = object->updatePending ? object->updateRect : RECT{0, 0, 0, 0};
    return object->updatePending && !IsEmpty(object->updateRect);
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    if (!object || !paint)
        return NULL;
    *paint = PAINTSTRUCT{};
    paint->hdc = WindowDeviceContext(*object);
    paint->rcPaint = object->updatePending ? object->updateRect : RECT{0, 0, 0, 0};
    bool erase = object->erasePending;
    Validate(*object);
    // Without a background brush nothing is erased: the window procedure is told to.
    paint->fErase = erase ? SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0 : FALSE;
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

BOOL WINAPI UpdateWindow(HWND window)
{
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    if (!object)
        return FALSE;
    // WM_PAINT goes straight to the window procedure, past the queue.
    if (object->updatePending && (object->style & WS_VISIBLE))
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}
