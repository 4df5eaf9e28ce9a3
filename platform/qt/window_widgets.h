// The Qt widgets behind a top-level Win32 window: a main window whose menu
// bar is the window's menu and which takes dropped files, and an OpenGL
// QWindow as its client area, which takes the mouse. They turn Qt's events
// into the window's messages.
#pragma once

#include <windows.h>

#include <QMainWindow>
#include <QWindow>

#include "platform_surface_format.h"

namespace platform {

// Widget property that holds the HWND of the window a Qt top-level shows.
extern const char* const windowHandleProperty;

class ClientSurface : public QWindow {
public:
    explicit ClientSurface(HWND window);
    // ShowWindow has invalidated the client area already; the expose that
    // the window system sends for the mapping adds nothing.
    void ExpectMappingExpose() { mappingExposePending = true; }

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    HWND window;
    bool mappingExposePending = false;
};

// Keeps the OpenGL surface on the widget that holds it: same size, shown and
// hidden with it. The surface is made native before the window is first
// shown, so Qt's container does not manage it.
class SurfaceKeeper : public QObject {
public:
    SurfaceKeeper(QWidget* holder, QWindow* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* holder;
    QWindow* surface;
};

class TopLevelWidget : public QMainWindow {
public:
    explicit TopLevelWidget(HWND window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    HWND window;
    bool dragOffersLocalFiles = false;
};

} // namespace platform
