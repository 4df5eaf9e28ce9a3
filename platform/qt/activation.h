// Activation: the active window and the application's activation as Win32
// reports them, WM_NCACTIVATE, WM_ACTIVATE and the focus messages to the
// windows that gain or lose it, WM_ACTIVATEAPP to every top-level window when
// the application as a whole becomes active or inactive.
#pragma once

#include <windows.h>

class QApplication;

namespace platform {

void WatchApplicationState(QApplication* application);
// ShowWindow and SetForegroundWindow make `window` the active window at
// once, as on Win32, without waiting for the window system to hand over the
// focus: the window active before loses the activation and the focus to it.
void ActivateWindow(HWND window);
// DestroyWindow, once the going window is hidden: if it was the active one,
// the activation passes to another shown top-level window; with none left
// (windows it owns go with it), the application becomes inactive, and its
// top-level windows, the going one among them, get WM_ACTIVATEAPP.
void HandOverActivation(HWND going, bool wasShown);

} // namespace platform
