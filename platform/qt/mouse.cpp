// Mouse messages from Qt's events, mouse capture, and double clicks.
#include "mouse.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client_area.h"
#include "message_queue.h"
#include "window_object.h"

namespace layer {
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

// A press close to the last one in time and place, on a window whose class
// asks for double clicks, becomes a double click; the one after it is a
// press again.
UINT PressMessage(const Window& window, UINT down, DWORD time, POINT screen)
{
    const bool wantsDoubleClicks = (window.classStyle & CS_DBLCLKS) != 0;
    const bool close = std::labs(screen.x - lastClick.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::labs(screen.y - lastClick.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (wantsDoubleClicks && lastClick.window == window.handle && lastClick.message == down &&
        time - lastClick.time < GetDoubleClickTime() && close) {
        lastClick = LastClick();
        return down + 2;
    }
    lastClick = LastClick{window.handle, down, time, screen};
    return down;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen, DWORD time,
          Qt::KeyboardModifiers modifiers)
{
    InputMessage input;
    input.msg.hwnd = window;
    input.msg.message = message;
    input.msg.wParam = wParam;
    input.msg.lParam = lParam;
    input.msg.time = time;
    input.msg.pt = screen;
    input.shift = modifiers & Qt::ShiftModifier;
    input.control = modifiers & Qt::ControlModifier;
    input.alt = modifiers & Qt::AltModifier;
    PostInput(input);
}

LPARAM PointParam(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(point.x)), static_cast<WORD>(static_cast<SHORT>(point.y)));
}

} // namespace

void TranslateMouseEvent(HWND window, const QMouseEvent& event)
{
    UINT message = MessageOf(event);
    if (!message)
        return;
    POINT screen = ToPoint(event.globalPosition());
    POINT client = ToPoint(event.position());

    // Without capture the window gets only what happens over its client
    // area; Qt keeps sending a dragging window the moves outside it.
    HWND target = GetCapture();
    if (target && target != window) {
        client = screen;
        ScreenToClient(target, &client);
    } else if (!target) {
        std::shared_ptr<Window> object = FindWindowObject(window);
        RECT area = object ? ClientRect(*object) : RECT{0, 0, 0, 0};
        if (client.x < area.left || client.y < area.top || client.x >= area.right || client.y >= area.bottom)
            return;
        target = window;
    }
    std::shared_ptr<Window> object = FindWindowObject(target);
    if (!TakesInput(object))
        return;

    DWORD time = MessageTime();
    if (event.type() == QEvent::MouseButtonPress)
        message = PressMessage(*object, message, time, screen);
    Post(target, message, MouseKeys(event.buttons(), event.modifiers()), PointParam(client), screen, time,
         event.modifiers());
}

void TranslateWheelEvent(HWND window, const QWheelEvent& event)
{
    int delta = event.angleDelta().y();
    if (delta == 0)
        return;
    delta = std::clamp(delta, -32768, 32767);
    HWND target = GetCapture() ? GetCapture() : window;
    if (!TakesInput(FindWindowObject(target)))
        return;
    POINT screen = ToPoint(event.globalPosition());
    WPARAM keys = MouseKeys(event.buttons(), event.modifiers());
    Post(target, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(static_cast<SHORT>(delta))), PointParam(screen),
         screen, MessageTime(), event.modifiers());
}

void ReleaseCaptureOf(HWND window)
{
    // Without WM_CAPTURECHANGED: the window is on its way out.
    if (captureWindow == window)
        captureWindow = NULL;
}

} // namespace layer

using namespace layer;

HWND WINAPI SetCapture(HWND window)
{
    if (window && !FindWindowOrFail(window))
        return NULL;
    HWND previous = GetCapture();
    captureWindow = window;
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

UINT WINAPI GetDoubleClickTime(void)
{
    return 500;
}
