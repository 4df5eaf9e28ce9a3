// Key events to key messages, the thread's key state, and keybd_event.
#include "keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>

#include <array>
#include <atomic>

#include "application.h"
#include "key_codes.h"
#include "message_queue.h"
#include "window_object.h"
#include "window_widgets.h"

namespace platform {
namespace {

const BYTE keyDown = 0x80;
const BYTE keyToggled = 0x01;

// What the thread has seen of the keyboard through the messages it took.
std::array<BYTE, 256>& ThreadKeyState()
{
    thread_local std::array<BYTE, 256> state = {};
    return state;
}

// What the keyboard itself is doing, as the key events arrive.
std::array<std::atomic<bool>, 256> physicalDown;
std::atomic<HWND> activeWindow{NULL};
// Alt went down as a system key and no other system key has come since.
bool menuKeyAlone = false;

// A key made by keybd_event, carrying its exact virtual key and, as on
// Win32, the extended-key bit its caller asked for.
class SyntheticKeyEvent : public QKeyEvent {
public:
    SyntheticKeyEvent(Type type, int key, Qt::KeyboardModifiers modifiers, BYTE virtualKeyCode, BYTE scanCodeOfKey,
                      bool extendedKey, const QString& text, bool autoRepeat)
        : QKeyEvent(type, key, modifiers, scanCodeOfKey, virtualKeyCode, 0, text, autoRepeat),
          virtualKey(virtualKeyCode),
          scanCode(scanCodeOfKey),
          extended(extendedKey)
    { }
    BYTE virtualKey;
    BYTE scanCode;
    bool extended;
};

void SetKey(std::array<BYTE, 256>& state, BYTE virtualKey, bool down)
{
    if (down && !(state[virtualKey] & keyDown))
        state[virtualKey] ^= keyToggled;
    state[virtualKey] = static_cast<BYTE>(down ? state[virtualKey] | keyDown : state[virtualKey] & ~keyDown);
}

// The generic modifier keys and their left-hand forms move together.
void SetModifier(std::array<BYTE, 256>& state, BYTE generic, BYTE left, bool down)
{
    if (((state[generic] & keyDown) != 0) == down)
        return;
    SetKey(state, generic, down);
    SetKey(state, left, down);
}

// The thread's key state after it takes a key going down or up, with the
// modifiers that were down with it.
void NoteKey(BYTE virtualKey, bool down, bool shift, bool control, bool alt)
{
    std::array<BYTE, 256>& state = ThreadKeyState();
    if (virtualKey != VK_SHIFT)
        SetModifier(state, VK_SHIFT, VK_LSHIFT, shift);
    if (virtualKey != VK_CONTROL)
        SetModifier(state, VK_CONTROL, VK_LCONTROL, control);
    if (virtualKey != VK_MENU)
        SetModifier(state, VK_MENU, VK_LMENU, alt);
    if (virtualKey == VK_SHIFT)
        SetModifier(state, VK_SHIFT, VK_LSHIFT, down);
    else if (virtualKey == VK_CONTROL)
        SetModifier(state, VK_CONTROL, VK_LCONTROL, down);
    else if (virtualKey == VK_MENU)
        SetModifier(state, VK_MENU, VK_LMENU, down);
    else
        SetKey(state, virtualKey, down);
}

bool InsideMenuBar(const QWidget* widget)
{
    for (; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (qobject_cast<const QMenuBar*>(widget))
            return true;
    return false;
}

// The top-level Win32 window whose client area or frame receives the event.
HWND KeyTarget(QObject* receiver)
{
    if (ClientSurface* surface = dynamic_cast<ClientSurface*>(receiver)) {
        QVariant handle = surface->property(windowHandleProperty);
        return reinterpret_cast<HWND>(handle.value<quintptr>());
    }
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || InsideMenuBar(widget))
        return NULL;
    std::shared_ptr<Window> window = WindowOfWidget(widget->window());
    if (!window || window->kind != WindowKind::TopLevel)
        return NULL;
    return window->handle;
}

void PostKeyMessage(HWND window, BYTE virtualKey, BYTE scanCode, bool extended, bool down, bool autoRepeat,
                    Qt::KeyboardModifiers modifiers, bool synthetic)
{
    bool shift = modifiers & Qt::ShiftModifier;
    bool control = modifiers & Qt::ControlModifier;
    bool alt = modifiers & Qt::AltModifier;
    // A modifier key's own event may or may not count itself; its direction decides.
    if (virtualKey == VK_SHIFT)
        shift = down;
    if (virtualKey == VK_CONTROL)
        control = down;
    if (virtualKey == VK_MENU)
        alt = down;

    // keybd_event keeps the physical state itself, when the key is made.
    bool wasDown = (synthetic ? false : physicalDown[virtualKey].exchange(down)) || autoRepeat;
    bool system = (alt && !control) || virtualKey == VK_F10 || (virtualKey == VK_MENU && !control);
    // Alt's release is a system key only when no other system key came
    // while it was held: after Alt+Q it is WM_KEYUP.
    if (virtualKey == VK_MENU) {
        if (!down)
            system = system && menuKeyAlone;
        menuKeyAlone = down && system;
    } else if (system) {
        menuKeyAlone = false;
    }
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    if (!scanCode)
        scanCode = ScanCodeOfVirtualKey(virtualKey);

    DWORD lParam = 1u | (static_cast<DWORD>(scanCode) << 16);
    if (extended)
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    if (!down || wasDown)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;

    InputMessage input;
    input.msg.hwnd = window;
    input.msg.message = message;
    input.msg.wParam = virtualKey;
    input.msg.lParam = static_cast<LPARAM>(lParam);
    input.msg.time = MessageTime();
    input.shift = shift;
    input.control = control;
    input.alt = alt;
    PostInput(input);
}

bool TranslateKeyEvent(QObject* receiver, QKeyEvent* event)
{
    BYTE virtualKey = 0;
    BYTE scanCode = 0;
    bool extended = false;
    SyntheticKeyEvent* synthetic = dynamic_cast<SyntheticKeyEvent*>(event);
    if (synthetic) {
        virtualKey = synthetic->virtualKey;
        scanCode = synthetic->scanCode;
        extended = synthetic->extended;
    } else {
        virtualKey = VirtualKeyOfQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
        extended = IsExtendedKey(virtualKey);
    }
    const bool down = event->type() == QEvent::KeyPress;
    HWND window = KeyTarget(receiver);
    if (!window) {
        // A dialog, message box or menu handles its own keys; on Win32 its
        // modal loop takes them on this thread, so the key state follows
        // them: a key let go of while a box is up is up when it closes.
        if (virtualKey) {
            if (!synthetic)
                physicalDown[virtualKey] = down;
            const Qt::KeyboardModifiers modifiers = event->modifiers();
            NoteKey(virtualKey, down, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier,
                    modifiers & Qt::AltModifier);
        }
        return false;
    }
    if (virtualKey)
        PostKeyMessage(window, virtualKey, scanCode, extended, down, event->isAutoRepeat(), event->modifiers(),
                       synthetic != nullptr);
    return true;
}

class KeyboardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return TranslateKeyEvent(receiver, static_cast<QKeyEvent*>(event));
        return false;
    }
};

// Where keybd_event's key goes: the open menu, the modal dialog on top, the
// focus, or else the window the layer last activated.
QObject* KeyboardTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWindow* focusWindow = QGuiApplication::focusWindow()) {
        if (dynamic_cast<ClientSurface*>(focusWindow))
            return focusWindow;
    }
    if (std::shared_ptr<Window> window = FindWindowObject(activeWindow.load())) {
        if (window->widget)
            return window->widget->focusWidget() ? window->widget->focusWidget() : window->widget.data();
    }
    return nullptr;
}

Qt::KeyboardModifiers PhysicalModifiers()
{
    Qt::KeyboardModifiers modifiers;
    if (physicalDown[VK_SHIFT])
        modifiers |= Qt::ShiftModifier;
    if (physicalDown[VK_CONTROL])
        modifiers |= Qt::ControlModifier;
    if (physicalDown[VK_MENU])
        modifiers |= Qt::AltModifier;
    return modifiers;
}

bool capsLockOn = false;

} // namespace

void InstallKeyboardFilter(QApplication* application)
{
    application->installEventFilter(new KeyboardFilter(application));
}

void NoteInputRetrieved(const InputMessage& input)
{
    const UINT message = input.msg.message;
    if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        NoteKey(static_cast<BYTE>(input.msg.wParam), down, input.shift, input.control, input.alt);
        return;
    }
    std::array<BYTE, 256>& state = ThreadKeyState();
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL) {
        const WORD keys = LOWORD(input.msg.wParam);
        SetKey(state, VK_LBUTTON, (keys & MK_LBUTTON) != 0);
        SetKey(state, VK_RBUTTON, (keys & MK_RBUTTON) != 0);
        SetKey(state, VK_MBUTTON, (keys & MK_MBUTTON) != 0);
    }
    SetModifier(state, VK_SHIFT, VK_LSHIFT, input.shift);
    SetModifier(state, VK_CONTROL, VK_LCONTROL, input.control);
    SetModifier(state, VK_MENU, VK_LMENU, input.alt);
}

Qt::KeyboardModifiers HeldModifiers() { return PhysicalModifiers(); }

char CharacterOfKey(BYTE virtualKey)
{
    const std::array<BYTE, 256>& state = ThreadKeyState();
    return CharacterOfVirtualKey(virtualKey, state[VK_SHIFT] & keyDown, state[VK_CAPITAL] & keyToggled,
                                 state[VK_CONTROL] & keyDown);
}

void NoteActiveWindow(HWND window) { activeWindow = window; }

HWND ActiveWindow()
{
    HWND window = activeWindow.load();
    return IsWindow(window) ? window : NULL;
}

} // namespace platform

using namespace platform;

SHORT WINAPI GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    BYTE state = ThreadKeyState()[static_cast<size_t>(virtualKey)];
    SHORT result = static_cast<SHORT>(state & keyToggled);
    if (state & keyDown)
        result = static_cast<SHORT>(result | static_cast<SHORT>(0xFF80));
    return result;
}

void WINAPI keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR)
{
    EnsureApplication();
    bool down = !(flags & KEYEVENTF_KEYUP);
    bool repeat = physicalDown[virtualKey].exchange(down) && down;
    if (virtualKey == VK_CAPITAL && down && !repeat)
        capsLockOn = !capsLockOn;
    Qt::KeyboardModifiers modifiers = PhysicalModifiers();

    char character =
        CharacterOfVirtualKey(virtualKey, modifiers & Qt::ShiftModifier, capsLockOn, modifiers & Qt::ControlModifier);
    QString text = character ? QString(QChar(static_cast<unsigned char>(character))) : QString();
    if (!scanCode)
        scanCode = ScanCodeOfVirtualKey(virtualKey);

    // With nothing to type into, the key is pressed all the same, as on a real keyboard.
    QObject* target = KeyboardTarget();
    if (!target)
        return;
    QCoreApplication::postEvent(target,
                                new SyntheticKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease,
                                                      QtKeyOfVirtualKey(virtualKey), modifiers, virtualKey, scanCode,
                                                      (flags & KEYEVENTF_EXTENDEDKEY) != 0, text, repeat));
}
