// The mouse: Qt's mouse and wheel events in a top-level window's client area
// become mouse messages. As on Win32, a mouse message gets its window when
// it is taken from the queue: the capture window if there is one (so that
// SetCapture in WM_LBUTTONDOWN catches the moves queued behind it), else the
// window whose client area the pointer was over, or none; double clicks for
// classes with CS_DBLCLKS are decided then, too.
#pragma once

#include <windows.h>

#include <QPoint>

#include <memory>

class QEnterEvent;
class QMouseEvent;
class QWheelEvent;

namespace platform {

struct InputMessage;
struct Window;

// `window` is the window whose client area surface received the event.
void TranslateMouseEvent(HWND window, const QMouseEvent& event);
void TranslateWheelEvent(HWND window, const QWheelEvent& event);
// The pointer entering a client area moves over it, though Qt reports no
// move at the place where it entered.
void TranslateMouseEnter(HWND window, const QEnterEvent& event);

// The shown top-level window whose client area lies under a screen point:
// the active window's if it is there, else the one created last.
std::shared_ptr<Window> WindowWithClientAreaAt(QPoint screen);

bool IsMouseMessage(UINT message);
// Gives a queued mouse message its window, message and client coordinates;
// false when no window takes it (it is dropped).
bool RouteMouseMessage(InputMessage& input);
// The thread took the routed message: a press is remembered for the next one.
void NoteMouseMessageTaken(const MSG& msg);

// A window being destroyed loses the capture, if it holds it, without being told.
void ReleaseCaptureOf(HWND window);

} // namespace platform
