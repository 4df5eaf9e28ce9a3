// Widgets of destroyed windows, deleted once no Qt handler is on the stack.
// A window procedure may destroy its window from inside a Qt event of that
// window's widget (closing it, say) and even run a message loop there; the
// widget must outlive that event.
#pragma once

class QWidget;

namespace platform {

void Bury(QWidget* widget);
// Deletes the buried widgets (and Qt's deferred deletions) unless called
// from inside a Qt handler that entered window procedures.
void DeleteBuried();

// Marks a Qt handler that calls window procedures, for as long as it runs.
class QtHandlerScope {
public:
    QtHandlerScope();
    ~QtHandlerScope();
    QtHandlerScope(const QtHandlerScope&) = delete;
    QtHandlerScope& operator=(const QtHandlerScope&) = delete;
};

} // namespace platform
