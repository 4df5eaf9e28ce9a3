// WM_ACTIVATEAPP: sent to the top-level windows when the application as a
// whole becomes active or inactive.
#pragma once

#include <windows.h>

class QApplication;

namespace platform {

void WatchApplicationState(QApplication* application);
// ShowWindow activates the application at once, as on Win32, without
// waiting for the window system to hand over the focus.
void ActivateApplication();

} // namespace platform
