// Buffer swaps and the swap interval. "wglSwapIntervalEXT" and
// "wglGetSwapIntervalEXT" are the layer's own: they use the X server's swap
// control where it has one, and otherwise SwapBuffers paces itself to the
// screen's refresh period times the interval.
#pragma once

#include <windows.h>

namespace platform {

BOOL WINAPI SwapIntervalEXT(int interval);
int WINAPI GetSwapIntervalEXT(void);

} // namespace platform
