// Qt's application state to WM_ACTIVATEAPP, sent only on a change.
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

} // namespace platform
