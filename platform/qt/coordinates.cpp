// ClientToScreen, ScreenToClient and the screen metrics: where a window's
// client area lies on the screen, the screen's size and the double-click
// rectangle.
#include <windows.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "application.h"
#include "window_object.h"

using namespace platform;

namespace {

// The screen position of the client area's top left corner. A child window
// without widgets of its own sits at its parent's.
bool ClientOrigin(HWND handle, QPoint& origin)
{
    for (int depth = 0; depth < 64; ++depth) {
        std::shared_ptr<Window> window = FindWindowOrFail(handle);
        if (!window)
            return false;
        QWidget* client = window->clientWidget ? window->clientWidget.data() : window->widget.data();
        if (client) {
            origin = client->mapToGlobal(QPoint(0, 0));
            return true;
        }
        if (!(window->style & WS_CHILD)) {
            origin = QPoint(0, 0);
            return true;
        }
        handle = window->parent;
    }
    return false;
}

} // namespace

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point)
{
    QPoint origin;
    if (!point || !ClientOrigin(window, origin))
        return FALSE;
    point->x += origin.x();
    point->y += origin.y();
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point)
{
    QPoint origin;
    if (!point || !ClientOrigin(window, origin))
        return FALSE;
    point->x -= origin.x();
    point->y -= origin.y();
    return TRUE;
}

int WINAPI GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        EnsureApplication();
        QScreen* screen = QGuiApplication::primaryScreen();
        QSize size = screen ? screen->geometry().size() : QSize(0, 0);
        return index == SM_CXSCREEN ? size.width() : size.height();
    }
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}
