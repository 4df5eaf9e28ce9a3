// Client-area geometry of top-level windows and the messages that report it.
#include "client_area.h"

#include <QLayout>
#include <QMainWindow>

#include "painting.h"
#include "window_object.h"
#include "window_widgets.h"

namespace platform {
namespace {

// Measures a window's client area through its Qt widgets and sends WM_SIZE and WM_MOVE when the
// result differs from the values last reported. Report first runs the layout, then compares size
// and position with those stored in the Window. Nothing is sent until StartGeometryReports has
// switched reporting on and forced the first pair of messages.
QSize ClientSize(const Window& window)
{
    if (!window.widget || !window.clientWidget)
        return QSize(0, 0);
    if (window.widget->isMinimized())
        return QSize(0, 0);
    return window.clientWidget->size();
}

WPARAM SizeType(const Window& window)
{
    if (window.widget && window.widget->isMinimized())
        return SIZE_MINIMIZED;
    if (window.widget && window.widget->isMaximized())
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

POINT ClientOrigin(const Window& window)
{
    if (!window.clientWidget)
        return POINT{0, 0};
    QPoint origin = window.clientWidget->mapToGlobal(QPoint(0, 0));
    return POINT{origin.x(), origin.y()};
}

void Report(HWND handle, bool force)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    if (!window || !window->reportsGeometry || window->destroying)
        return;
    LayOutClientArea(*window);

    QSize size = ClientSize(*window);
    bool resized = size.width() != window->reportedSize.cx || size.height() != window->reportedSize.cy;
    if (resized || force) {
        // Stored before sending, so a report started from inside the WM_SIZE handler does not send
        // the same size again.
        window->reportedSize = SIZE{size.width(), size.height()};
        if (resized && (window->classStyle & (CS_HREDRAW | CS_VREDRAW)))
            InvalidateWholeClient(handle, true);
        SendMessageA(handle, WM_SIZE, SizeType(*window), MAKELPARAM(size.width(), size.height()));
    }

    // The WM_SIZE handler may have destroyed the window, so it is looked up afresh before the move
    // is considered.
    window = FindWindowObject(handle);
    if (!window || window->destroying || SizeType(*window) == SIZE_MINIMIZED)
        return;
    POINT origin = ClientOrigin(*window);
    bool moved = origin.x != window->reportedPosition.x || origin.y != window->reportedPosition.y;
    if (moved || force) {
        window->reportedPosition = origin;
        // Each coordinate is cut to 16 bits: x = -5 travels as 0xFFFB, and the receiver must
        // sign-extend it.
        SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
}

} // namespace

void LayOutClientArea(Window& window)
{
    if (!window.widget || !window.clientWidget)
        return;
    // A hidden widget gets no layout pass of its own: run one, menu bar first.
    if (!window.widget->isVisible()) {
        QWidget* holder = window.clientWidget->parentWidget();
        for (QWidget* widget : {window.widget.data(), holder}) {
            if (widget && widget->layout()) {
                // Dropping the cached layout first makes activate() compute it again for the
                // present size.
                widget->layout()->invalidate();
                widget->layout()->activate();
            }
        }
    }
    // The surface's rectangle starts at 0,0 because it is placed relative to the client area, not
    // the screen.
    QRect client(QPoint(0, 0), window.clientWidget->size());
    if (window.surface && window.surface->geometry() != client)
        window.surface->setGeometry(client);
}

RECT ClientRect(const Window& window)
{
    QSize size = ClientSize(window);
    return RECT{0, 0, size.width(), size.height()};
}

void ReportClientGeometry(HWND window) { Report(window, false); }

void StartGeometryReports(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    if (!window)
        return;
    // Must come before Report, which returns at once while this is false.
    window->reportsGeometry = true;
    Report(handle, true);
}

} // namespace platform
