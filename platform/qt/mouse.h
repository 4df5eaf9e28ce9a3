// The mouse: Qt's mouse and wheel events in a top-level window's client area
// become its mouse messages, routed to the capture window while there is
// one; double clicks for classes with CS_DBLCLKS.
#pragma once

#include <windows.h>

class QMouseEvent;
class QWheelEvent;

namespace layer {

// `window` is the window whose client area received the event.
void TranslateMouseEvent(HWND window, const QMouseEvent& event);
void TranslateWheelEvent(HWND window, const QWheelEvent& event);

// A window being destroyed loses the capture, if it holds it, without being told.
void ReleaseCaptureOf(HWND window);

} // namespace layer
