// Mouse messages from Qt's events, their routing when taken, mouse capture
// and double clicks.
#include "mouse.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "activation.h"
#include "client_area.h"
#include "keyboard.h"
#include "message_queue.h"
#include "window_object.h"
#include "window_widgets.h"

namespace platform {
namespace {

thread_local HWND captureWindow = NULL;

// The press that a second press at the same place, soon after, makes a double click.
struct LastClick {
    HWND window = NULL;
    UINT message = 0;
    DWORD time = 0;
    POINT screen = {0, 0};
};
thread_local LastClick lastClick;

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// The down message of a button; its up and double-click messages follow it.
UINT DownMessage(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN;
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

bool IsDownMessage(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsDoubleClickMessage(UINT message)
{
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

UINT MessageOf(const QMouseEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove:
        return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
        return DownMessage(event.button());
    case QEvent::MouseButtonRelease: {
        UINT down = DownMessage(event.button());
        return down ? down + 1 : 0;
    }
    default:
        return 0;
    }
}

POINT ToPoint(const QPointF& point)
{
    return POINT{static_cast<LONG>(std::floor(point.x())), static_cast<LONG>(std::floor(point.y()))};
}

bool TakesInput(const std::shared_ptr<Window>& window)
{
    return window && !window->destroying && !(window->style & WS_DISABLED);
}

bool InClientArea(const Window& window, QPoint screen)
{
    if (!window.surface || !window.widget || !window.widget->isVisible() || window.widget->isMinimized())
        return false;
    return QRect(window.surface->mapToGlobal(QPoint(0, 0)), window.surface->size()).contains(screen);
}

// A press close to the last one in time and place, on a window whose class
// asks for double clicks, is a double click.
bool MakesDoubleClick(const Window& window, UINT down, DWORD time, POINT screen)
{
    const bool close = std::labs(screen.x - lastClick.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::labs(screen.y - lastClick.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    return (window.classStyle & CS_DBLCLKS) && lastClick.window == window.handle && lastClick.message == down &&
           time - lastClick.time < GetDoubleClickTime() && close;
}

LPARAM PointParam(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(point.x)), static_cast<WORD>(static_cast<SHORT>(point.y)));
}

void Post(HWND window, UINT message, WPARAM wParam, QPointF screen, Qt::KeyboardModifiers modifiers)
{
    InputMessage input;
    input.msg.hwnd = window;
    input.msg.message = message;
    input.msg.wParam = wParam;
    input.msg.time = MessageTime();
    input.msg.pt = ToPoint(screen);
    input.shift = modifiers & Qt::ShiftModifier;
    input.control = modifiers & Qt::ControlModifier;
    input.alt = modifiers & Qt::AltModifier;
    PostInput(input);
}

} // namespace

void TranslateMouseEvent(HWND window, const QMouseEvent& event)
{
    if (UINT message = MessageOf(event))
        Post(window, message, MouseKeys(event.buttons(), event.modifiers()), event.globalPosition(), event.modifiers());
}

void TranslateWheelEvent(HWND window, const QWheelEvent& event)
{
    int delta = std::clamp(event.angleDelta().y(), -32768, 32767);
    if (delta == 0)
        return;
    WPARAM keys = MouseKeys(event.buttons(), event.modifiers());
    Post(window, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(static_cast<SHORT>(delta))), event.globalPosition(),
         event.modifiers());
}

void TranslateMouseEnter(HWND window, const QEnterEvent& event)
{
    Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    Post(window, WM_MOUSEMOVE, MouseKeys(QGuiApplication::mouseButtons(), modifiers), event.globalPosition(),
         modifiers);
}

std::shared_ptr<Window> WindowWithClientAreaAt(QPoint screen)
{
    HWND active = ActiveWindow();
    std::shared_ptr<Window> found;
    for (const std::shared_ptr<Window>& window : AllWindowObjects()) {
        if (window->kind != WindowKind::TopLevel || window->destroying || !InClientArea(*window, screen))
            continue;
        found = window;
        if (window->handle == active)
            break;
    }
    return found;
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL; }

bool RouteMouseMessage(InputMessage& input)
{
    MSG& msg = input.msg;
    const QPoint screen(msg.pt.x, msg.pt.y);
    std::shared_ptr<Window> target = FindWindowObject(GetCapture());
    if (!target)
        target = WindowWithClientAreaAt(screen);
    if (!TakesInput(target))
        return false;
    msg.hwnd = target->handle;
    if (msg.message == WM_MOUSEWHEEL) {
        msg.lParam = PointParam(msg.pt);
        return true;
    }
    POINT client = msg.pt;
    ScreenToClient(msg.hwnd, &client);
    msg.lParam = PointParam(client);
    if (IsDownMessage(msg.message) && MakesDoubleClick(*target, msg.message, msg.time, msg.pt))
        msg.message += 2;
    return true;
}

void NoteMouseMessageTaken(const MSG& msg)
{
    // The press after a double click starts anew.
    if (IsDownMessage(msg.message))
        lastClick = LastClick{msg.hwnd, msg.message, msg.time, msg.pt};
    else if (IsDoubleClickMessage(msg.message))
        lastClick = LastClick();
}

void ReleaseCaptureOf(HWND window)
{
    // Without WM_CAPTURECHANGED: the window is on its way out.
    if (captureWindow == window)
        captureWindow = NULL;
}

} // namespace platform

using namespace platform;

HWND WINAPI SetCapture(HWND window)
{
    if (window && !FindWindowOrFail(window))
        return NULL;
    HWND previous = GetCapture();
    captureWindow = window;
    // Also when the window takes the capture it held: Win32 tells it so.
    if (previous)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL WINAPI ReleaseCapture(void)
{
    SetCapture(NULL);
    return TRUE;
}

HWND WINAPI GetCapture(void)
{
    if (captureWindow && !IsWindow(captureWindow))
        captureWindow = NULL;
    return captureWindow;
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }
