// Qt's application state to WM_ACTIVATEAPP, sent only on a change, and the
// application's deactivation when its last shown window goes.
#include "activation.h"

#include <QApplication>

#include "graveyard.h"
#include "window_object.h"

namespace platform {
namespace {

bool applicationActive = false;

void SetApplicationActive(bool active)
{
    if (active == applicationActive)
        return;
    applicationActive = active;
    QtHandlerScope scope;
    for (const std::shared_ptr<Window>& window : AllWindowObjects()) {
        if (window->kind == WindowKind::TopLevel && !window->destroying)
            SendMessageA(window->handle, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    }
}

} // namespace

void WatchApplicationState(QApplication* application)
{
    QObject::connect(application, &QGuiApplication::applicationStateChanged, application,
                     [](Qt::ApplicationState state) { SetApplicationActive(state == Qt::ApplicationActive); });
}

void ActivateApplication() { SetApplicationActive(true); }

void DeactivateWithLastWindow(HWND going)
{
    auto shownTopLevel = [](const Window& window) {
        return window.kind == WindowKind::TopLevel && (window.style & WS_VISIBLE) && !window.destroying;
    };
    std::shared_ptr<Window> window = FindWindowObject(going);
    if (!applicationActive || !window || !(window->style & WS_VISIBLE))
        return;
    // Windows that it owns go with it.
    for (const std::shared_ptr<Window>& other : AllWindowObjects())
        if (other->handle != going && other->parent != going && shownTopLevel(*other))
            return;
    applicationActive = false;
    for (const std::shared_ptr<Window>& other : AllWindowObjects())
        if (other->kind == WindowKind::TopLevel && (other->handle == going || !other->destroying))
            SendMessageA(other->handle, WM_ACTIVATEAPP, FALSE, 0);
}

} // namespace platform
