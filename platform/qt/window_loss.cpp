// The X server's DestroyNotify for a top-level window's native window becomes
// DestroyWindow on it, run from Qt's event loop once the event is handled.
#include "window_loss.h"

#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include "application.h"
#include "graveyard.h"
#include "window_object.h"
#include "window_widgets.h"

namespace platform {
namespace {

bool ShowsNativeWindow(const Window& window, WId native)
{
    if (window.widget && window.widget->internalWinId() == native)
        return true;
    return window.surface && window.surface->handle() && window.surface->winId() == native;
}

// The window (top-level or dialog) that showed the native window, or null.
std::shared_ptr<Window> WindowShowing(WId native)
{
    for (const std::shared_ptr<Window>& window : AllWindowObjects()) {
        if (window->kind != WindowKind::TopLevel && window->kind != WindowKind::Dialog)
            continue;
        if (!window->destroying && ShowsNativeWindow(*window, native))
            return window;
    }
    return nullptr;
}

void DestroyLostWindow(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    if (!window || window->destroying)
        return;
    QtHandlerScope scope;
    DestroyWindow(handle);
}

class WindowLossFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        std::shared_ptr<Window> window = WindowShowing(destroyed->window);
        if (!window || window->nativeWindowLost)
            return false;
        window->nativeWindowLost = true;
        // Qt is in the middle of its event dispatch here; the window goes
        // once that is done.
        HWND handle = window->handle;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { DestroyLostWindow(handle); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void WatchWindowLoss(QApplication* application)
{
    auto* filter = new WindowLossFilter;
    application->installNativeEventFilter(filter);
    AtApplicationExit([filter] { delete filter; });
}

} // namespace platform
