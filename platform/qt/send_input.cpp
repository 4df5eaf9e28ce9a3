// SendInput: synthesised keys go through keybd_event; synthesised mouse
// input moves the layer's own cursor and reaches the client area under it
// as Qt mouse events, the way the window system's events come.
#include <windows.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

#include "application.h"
#include "keyboard.h"
#include "mouse.h"
#include "window_object.h"
#include "window_widgets.h"

using namespace platform;

namespace {

struct SyntheticMouse {
    bool placed = false;
    QPoint position;
    Qt::MouseButtons buttons;
    // While a button is held, everything goes where it was pressed, as the
    // window system's implicit grab does.
    QPointer<QWindow> pressed;
};

SyntheticMouse& Mouse()
{
    static SyntheticMouse mouse;
    if (!mouse.placed) {
        mouse.position = QCursor::pos();
        mouse.placed = true;
    }
    return mouse;
}

QWindow* SurfaceAt(QPoint screen)
{
    std::shared_ptr<Window> window = WindowWithClientAreaAt(screen);
    return window ? window->surface.data() : nullptr;
}

QWindow* Receiver(const SyntheticMouse& mouse)
{
    if (mouse.buttons && mouse.pressed)
        return mouse.pressed;
    return SurfaceAt(mouse.position);
}

void PostMouseEvent(QEvent::Type type, Qt::MouseButton button, QWindow* receiver, const SyntheticMouse& mouse)
{
    if (!receiver)
        return;
    QPointF local = receiver->mapFromGlobal(mouse.position);
    QCoreApplication::postEvent(
        receiver, new QMouseEvent(type, local, QPointF(mouse.position), button, mouse.buttons, HeldModifiers()));
}

void MoveTo(SyntheticMouse& mouse, const MOUSEINPUT& input)
{
    if (input.dwFlags & MOUSEEVENTF_ABSOLUTE) {
        QScreen* screen = QGuiApplication::primaryScreen();
        QSize size = screen ? screen->geometry().size() : QSize(0, 0);
        mouse.position = QPoint(static_cast<int>(static_cast<int64_t>(input.dx) * size.width() / 65536),
                                static_cast<int>(static_cast<int64_t>(input.dy) * size.height() / 65536));
    } else {
        mouse.position += QPoint(input.dx, input.dy);
    }
    PostMouseEvent(QEvent::MouseMove, Qt::NoButton, Receiver(mouse), mouse);
}

void Press(SyntheticMouse& mouse, Qt::MouseButton button)
{
    if (!mouse.buttons)
        mouse.pressed = SurfaceAt(mouse.position);
    mouse.buttons |= button;
    PostMouseEvent(QEvent::MouseButtonPress, button, mouse.pressed, mouse);
}

void Release(SyntheticMouse& mouse, Qt::MouseButton button)
{
    if (!(mouse.buttons & button))
        return;
    mouse.buttons &= ~button;
    PostMouseEvent(QEvent::MouseButtonRelease, button, mouse.pressed, mouse);
    if (!mouse.buttons)
        mouse.pressed = nullptr;
}

void Wheel(const SyntheticMouse& mouse, int delta)
{
    QWindow* receiver = Receiver(mouse);
    if (!receiver)
        return;
    QPointF local = receiver->mapFromGlobal(mouse.position);
    QCoreApplication::postEvent(receiver, new QWheelEvent(local, QPointF(mouse.position), QPoint(), QPoint(0, delta),
                                                          mouse.buttons, HeldModifiers(), Qt::NoScrollPhase, false));
}

void SendMouseInput(const MOUSEINPUT& input)
{
    SyntheticMouse& mouse = Mouse();
    if (input.dwFlags & MOUSEEVENTF_MOVE)
        MoveTo(mouse, input);
    static const struct {
        DWORD down;
        DWORD up;
        Qt::MouseButton button;
    } buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, Qt::LeftButton},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, Qt::RightButton},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, Qt::MiddleButton},
    };
    for (const auto& entry : buttons) {
        if (input.dwFlags & entry.down)
            Press(mouse, entry.button);
        if (input.dwFlags & entry.up)
            Release(mouse, entry.button);
    }
    if (input.dwFlags & MOUSEEVENTF_WHEEL)
        Wheel(mouse, static_cast<int>(static_cast<LONG>(input.mouseData)));
}

} // namespace

UINT WINAPI SendInput(UINT count, LPINPUT inputs, int size)
{
    if (size != static_cast<int>(sizeof(INPUT)) || (count && !inputs)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    EnsureApplication();
    for (UINT i = 0; i < count; ++i) {
        const INPUT& input = inputs[i];
        if (input.type == INPUT_MOUSE)
            SendMouseInput(input.mi);
        else if (input.type == INPUT_KEYBOARD)
            keybd_event(static_cast<BYTE>(input.ki.wVk), static_cast<BYTE>(input.ki.wScan), input.ki.dwFlags,
                        input.ki.dwExtraInfo);
    }
    return count;
}
