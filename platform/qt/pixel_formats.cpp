// ChoosePixelFormat, SetPixelFormat, GetPixelFormat and DescribePixelFormat.
// The layer offers one pixel format, the surface format of every window:
// RGB 8-8-8, 24 depth and 8 stencil bits, double-buffered, for OpenGL on a window.
#include <windows.h>

#include "device_contexts.h"
#include "window_object.h"

using namespace platform;

namespace {

const int onlyFormat = 1;

PIXELFORMATDESCRIPTOR OnlyFormat()
{
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cRedBits = 8;
    format.cRedShift = 16;
    format.cGreenBits = 8;
    format.cGreenShift = 8;
    format.cBlueBits = 8;
    format.cBlueShift = 0;
    format.cDepthBits = 24;
    format.cStencilBits = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

} // namespace

int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!FindDeviceContextOrFail(dc))
        return 0;
    if (!descriptor) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return onlyFormat;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    std::shared_ptr<Window> window = WindowOfDeviceContext(dc);
    if (!window) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A window's pixel format is set once; setting the same one again is fine.
    if (format != onlyFormat || (window->pixelFormat && window->pixelFormat != format)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    window->pixelFormat = format;
    return TRUE;
}

int WINAPI GetPixelFormat(HDC dc)
{
    std::shared_ptr<Window> window = WindowOfDeviceContext(dc);
    if (!window || !window->pixelFormat) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    return window->pixelFormat;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor)
{
    if (!FindDeviceContextOrFail(dc))
        return 0;
    // Without a record to fill, the answer is the number of formats.
    if (!descriptor)
        return onlyFormat;
    if (format != onlyFormat || bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *descriptor = OnlyFormat();
    return onlyFormat;
}
