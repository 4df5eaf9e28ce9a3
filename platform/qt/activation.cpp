// Qt's application state to WM_ACTIVATEAPP, sent only on a change; the
// active window's messages when ShowWindow, SetForegroundWindow or
// DestroyWindow move the activation.
#include "activation.h"

#include <QApplication>

#include "graveyard.h"
#include "keyboard.h"
#include "window_object.h"

namespace platform {
namespace {

bool applicationActive = false;

void SendActivateApp(bool active, HWND going)
{
    for (const std::shared_ptr<Window>& window : AllWindowObjects())
        if (window->kind == WindowKind::TopLevel && (window->handle == going || !window->destroying))
            SendMessageA(window->handle, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void SetApplicationActive(bool active)
{
    if (active == applicationActive)
        return;
    applicationActive = active;
    QtHandlerScope scope;
    SendActivateApp(active, NULL);
}

// A shown top-level window that stays when `going` goes: neither it nor one
// that it owns.
HWND OtherShownTopLevel(HWND going)
{
    for (const std::shared_ptr<Window>& window : AllWindowObjects())
        if (window->kind == WindowKind::TopLevel && window->handle != going && window->parent != going &&
            (window->style & WS_VISIBLE) && !window->destroying)
            return window->handle;
    return NULL;
}

void SendDeactivation(HWND window, HWND next)
{
    SendMessageA(window, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
}

} // namespace

void WatchApplicationState(QApplication* application)
{
    QObject::connect(application, &QGuiApplication::applicationStateChanged, application,
                     [](Qt::ApplicationState state) { SetApplicationActive(state == Qt::ApplicationActive); });
}

void ActivateWindow(HWND window)
{
    HWND previous = ActiveWindow();
    if (previous == window) {
        SetApplicationActive(true);
        return;
    }
    if (previous)
        SendDeactivation(previous, window);
    NoteActiveWindow(window);
    SetApplicationActive(true);
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    if (previous)
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

void HandOverActivation(HWND going, bool wasShown)
{
    HWND next = OtherShownTopLevel(going);
    bool wasActive = ActiveWindow() == going;
    if (wasActive && next) {
        ActivateWindow(next);
        return;
    }
    if (wasActive) {
        SendDeactivation(going, NULL);
        NoteActiveWindow(NULL);
    }
    if (!next && wasShown && applicationActive) {
        applicationActive = false;
        SendActivateApp(false, going);
    }
    if (wasActive)
        SendMessageA(going, WM_KILLFOCUS, 0, 0);
}

} // namespace platform
