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
// DestroyWindow of a shown top-level window: with no other shown one to
// take the activation, the application becomes inactive, and its top-level
// windows, the going one among them, get WM_ACTIVATEAPP before WM_DESTROY.
void DeactivateWithLastWindow(HWND going);

} // namespace platform
