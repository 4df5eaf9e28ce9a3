// The layer's record of one Win32 window: what Win32 knows about it (class,
// procedure, styles, text, parent, menu, update region) and the Qt objects
// that show it.
#pragma once

#include <windows.h>

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ClientSurface;
struct DialogState;
struct MessageQueue;

enum class WindowKind {
    TopLevel, // overlapped or pop-up window: a Qt top-level with an OpenGL client area
    Dialog,   // dialog box or message box: a Qt dialog
    Control,  // child control of a dialog: a Qt widget inside it
    Child,    // other child window: messages only, nothing on screen
};

struct Window {
    HWND handle = NULL;
    WindowKind kind = WindowKind::TopLevel;
    WNDPROC procedure = NULL;
    std::string className;
    UINT classStyle = 0;
    HBRUSH background = NULL;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    HWND parent = NULL; // parent of a child, owner of a top-level window
    HMENU menu = NULL;  // menu bar
    int controlId = 0;  // identifier of a child window
    std::shared_ptr<MessageQueue> queue;

    QPointer<QWidget> widget;        // top-level widget, or the control's widget
    QPointer<QWidget> clientWidget;  // the widget that holds the client area
    QPointer<ClientSurface> surface; // OpenGL client area of a top-level window

    // WM_SIZE and WM_MOVE flow once an overlapped window was first shown.
    bool reportsGeometry = false;
    SIZE reportedSize = {-1, -1};
    POINT reportedPosition = {-1, -1};

    bool updatePending = false;
    bool erasePending = false;
    RECT updateRect = {0, 0, 0, 0};

    bool destroying = false;
    // The window system destroyed the native window; DestroyWindow follows.
    bool nativeWindowLost = false;

    // The window's own device context and its drawable.
    HDC deviceContext = NULL;
    int pixelFormat = 0;
    int swapInterval = 1;
    std::chrono::steady_clock::time_point lastPresent;
    HGLRC lastContext = NULL;

    std::unique_ptr<DialogState> dialog;
    LONG_PTR userData = 0;

    Window();
    ~Window();
};

std::shared_ptr<Window> FindWindowObject(HWND window);
// Sets ERROR_INVALID_WINDOW_HANDLE when the handle names no window.
std::shared_ptr<Window> FindWindowOrFail(HWND window);
HWND AddWindowObject(std::shared_ptr<Window> window);
void RemoveWindowObject(HWND window);
std::vector<std::shared_ptr<Window>> AllWindowObjects();
// The window whose top-level Qt widget is `widget`, or null.
std::shared_ptr<Window> WindowOfWidget(const QWidget* widget);

bool IsDescendant(HWND ancestor, HWND window);

} // namespace platform
