// DefWindowProcA: what Win32 does with the messages a window procedure passes on.
#include <windows.h>

#include "window_object.h"

using namespace platform;

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE: // TRUE lets the activation change
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The client area is OpenGL's; a class brush counts as having erased it.
        std::shared_ptr<Window> object = FindWindowObject(window);
        return object && object->background ? 1 : 0;
    }
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window through the system menu's command.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}
