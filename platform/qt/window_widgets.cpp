// Qt events of a top-level window become its messages: expose invalidates,
// resizing and moving report WM_SIZE and WM_MOVE, closing asks with SC_CLOSE,
// the mouse in the client area makes mouse messages, a drop WM_DROPFILES.
#include "window_widgets.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QDropEvent>
#include <QExposeEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "client_area.h"
#include "drop_events.h"
#include "graveyard.h"
#include "mouse.h"
#include "painting.h"

namespace platform {

// Turns Qt events of a top-level window into calls that take its HWND. ClientSurface is the OpenGL
// area and forwards expose, resize, mouse and wheel events; TopLevelWidget is the frame around it
// and forwards closing, moving, state changes and drops; SurfaceKeeper keeps the surface as large
// and as visible as the widget that holds it. Surface and frame carry the handle in the property
// named here, stored as quintptr, the type WindowOfWidget reads back.
const char* const windowHandleProperty = "win32Window";

ClientSurface::ClientSurface(HWND owner) : window(owner)
{
    setSurfaceType(QSurface::OpenGLSurface);
    // A QWindow takes its format when its native window is created, so it is set in the
    // constructor; wglCreateContext uses the same one.
    setFormat(FixedSurfaceFormat());
    setProperty(windowHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
}

void ClientSurface::exposeEvent(QExposeEvent*)
{
    // Qt also sends an expose event when the surface stops being visible, and nothing needs
    // painting then.
    if (!isExposed())
        return;
    // One expose is swallowed each time the flag is set; later ones invalidate the client area.
    if (mappingExposePending) {
        mappingExposePending = false;
        return;
    }
    InvalidateWholeClient(window, true);
}

void ClientSurface::resizeEvent(QResizeEvent*)
{
    QtHandlerScope scope;
    ReportClientGeometry(window);
}

void ClientSurface::mousePressEvent(QMouseEvent* event) { TranslateMouseEvent(window, *event); }

void ClientSurface::mouseReleaseEvent(QMouseEvent* event) { TranslateMouseEvent(window, *event); }

void ClientSurface::mouseMoveEvent(QMouseEvent* event) { TranslateMouseEvent(window, *event); }

void ClientSurface::mouseDoubleClickEvent(QMouseEvent*)
{
    // Double clicks are the layer's own (CS_DBLCLKS); Qt's press came before.
}

void ClientSurface::wheelEvent(QWheelEvent* event) { TranslateWheelEvent(window, *event); }

bool ClientSurface::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        TranslateMouseEnter(window, *static_cast<QEnterEvent*>(event));
    // QWindow has no enter handler to override, so the event is caught here; the base call must
    // follow, as it dispatches to the mouse, wheel and resize handlers.
    return QWindow::event(event);
}

SurfaceKeeper::SurfaceKeeper(QWidget* surfaceHolder, QWindow* keptSurface)
    : QObject(surfaceHolder), holder(surfaceHolder), surface(keptSurface)
{
    // The holder is also this object's parent, so the filter goes when the holder does.
    holder->installEventFilter(this);
}

bool SurfaceKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == holder) {
        switch (event->type()) {
        case QEvent::Resize:
            surface->setGeometry(QRect(QPoint(0, 0), holder->size()));
            break;
        case QEvent::Show:
            // Sized before it is shown, so it does not appear with an old size.
            surface->setGeometry(QRect(QPoint(0, 0), holder->size()));
            surface->show();
            break;
        case QEvent::Hide:
            surface->hide();
            break;
        default:
            break;
        }
    }
    return false;
}

TopLevelWidget::TopLevelWidget(HWND handle) : window(handle)
{
    setProperty(windowHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
    // Whether a drag is accepted is the window's style (WS_EX_ACCEPTFILES).
    setAcceptDrops(true);
}

void TopLevelWidget::closeEvent(QCloseEvent* event)
{
    // The window procedure decides; DefWindowProcA turns this into WM_CLOSE.
    event->ignore();
    QtHandlerScope scope;
    // The message may destroy the window, so it comes last: no later line here touches the widget
    // or the event.
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TopLevelWidget::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    QtHandlerScope scope;
    ReportClientGeometry(window);
}

void TopLevelWidget::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    QtHandlerScope scope;
    ReportClientGeometry(window);
}

void TopLevelWidget::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        QtHandlerScope scope;
        ReportClientGeometry(window);
    }
}

void TopLevelWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Kept for the drag moves that follow, so the offered data is examined once per entry.
    dragOffersLocalFiles = OffersLocalFiles(event->mimeData());
    AnswerDrag(window, *event, dragOffersLocalFiles);
}

void TopLevelWidget::dragMoveEvent(QDragMoveEvent* event) { AnswerDrag(window, *event, dragOffersLocalFiles); }

void TopLevelWidget::dropEvent(QDropEvent* event) { TakeDrop(window, *event); }

} // namespace platform
