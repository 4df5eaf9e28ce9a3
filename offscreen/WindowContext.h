// An OpenGL rendering context on a window, made through the Win32 calls
// alone: the window's pixel format (RGBA, 24 depth and 8 stencil bits,
// double-buffered) and a context for it. Shared by the hidden windows of the
// tests, the benchmarks and the off-screen pictures on Windows.
#pragma once

#include <windows.h>

namespace offscreen {

struct WindowContext {
    HDC deviceContext = nullptr;
    HGLRC renderContext = nullptr;
};

// Registers a window class for GL windows (CS_OWNDC, DefWindowProcA) under
// the name, once: true when it is registered, now or before.
bool RegisterGLWindowClass(HINSTANCE instance, const char* className);

// Sets the window's pixel format and creates a context for it, not made
// current. False when any step fails; what was made is still in `context`
// for ReleaseContext.
bool CreateContext(HWND window, WindowContext& context);

// Deletes the context (releasing it first if it is current) and the DC.
void ReleaseContext(HWND window, WindowContext& context);

} // namespace offscreen
