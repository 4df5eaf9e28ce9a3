// The client area of a top-level window: its size from Qt's layout (also
// while the window is hidden), and the WM_SIZE and WM_MOVE that report it.
#pragma once

#include <windows.h>

namespace platform {

struct Window;

// Lays the window's widgets out for their current size and gives the OpenGL
// surface the size of the client area, so that a hidden window can be drawn.
void LayOutClientArea(Window& window);
// The client rectangle from the last layout: empty while minimized.
RECT ClientRect(const Window& window);

// Sends WM_SIZE and WM_MOVE for what changed since the last report, once the
// window reports its geometry at all.
void ReportClientGeometry(HWND window);
// The first report, sent whether or not anything changed.
void StartGeometryReports(HWND window);

} // namespace platform
