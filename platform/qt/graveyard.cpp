// The widgets of destroyed windows until they can go.
#include "graveyard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {
namespace {

// Holds hidden widgets in a per-thread list until DeleteBuried runs with handlerDepth at zero, the
// count QtHandlerScope raises and lowers on the same thread.
thread_local int handlerDepth = 0;

std::vector<QPointer<QWidget>>& Buried()
{
    thread_local std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

} // namespace

void Bury(QWidget* widget)
{
    widget->hide();
    Buried().push_back(widget);
}

void DeleteBuried()
{
    if (handlerDepth > 0)
        return;
    // Swapping first leaves the thread's list empty, so a widget destructor that buries another
    // cannot disturb this loop.
    std::vector<QPointer<QWidget>> widgets;
    widgets.swap(Buried());
    for (const QPointer<QWidget>& widget : widgets)
        delete widget.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QtHandlerScope::QtHandlerScope() { ++handlerDepth; }

QtHandlerScope::~QtHandlerScope() { --handlerDepth; }

} // namespace platform
