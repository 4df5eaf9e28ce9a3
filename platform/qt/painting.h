// The update region of a window (kept as one rectangle) behind WM_PAINT.
#pragma once

#include <windows.h>

namespace platform {

void InvalidateWholeClient(HWND window, bool erase);

} // namespace platform
