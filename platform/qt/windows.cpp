// CreateWindowExA, DestroyWindow, ShowWindow and MoveWindow: the life of a
// window and its Qt widgets.
#include <windows.h>

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

#include "activation.h"
#include "application.h"
#include "ansi_text.h"
#include "client_area.h"
#include "device_contexts.h"
#include "graveyard.h"
#include "icons.h"
#include "keyboard.h"
#include "menus.h"
#include "message_queue.h"
#include "mouse.h"
#include "painting.h"
#include "window_classes.h"
#include "window_object.h"
#include "window_widgets.h"

using namespace platform;

namespace {

// Creates, shows, moves and destroys windows by pairing each Window object with its Qt widgets and
// sending the messages Win32 programs expect at each stage. CreateWindowExA registers the object,
// builds the widgets of a top-level window, sends the creation messages and may end in ShowWindow.
// DestroyWindow hides the window, destroys what it owns, sends WM_DESTROY down the tree and
// releases from the leaves up. Message handlers can destroy the window they serve, so
// CreateWindowExA and ShowWindow hold a shared_ptr and ask IsWindow again after sending. The
// WS_VISIBLE style bit records visibility, and the destroying flag keeps destruction from starting
// twice.
QSize DefaultWindowSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // With the fallback of 1024 by 768 this gives 768 by 576.
    return available * 3 / 4;
}

HMENU ClassMenu(const WindowClass& windowClass)
{
    if (!windowClass.hasMenu)
        return NULL;
    // An empty name means the class gives its menu by number, so the id travels inside the pointer
    // argument.
    LPCSTR name = windowClass.menuName.empty() ? MAKEINTRESOURCEA(windowClass.menuId) : windowClass.menuName.c_str();
    return LoadMenuA(windowClass.instance, name);
}

// The client area: an OpenGL QWindow, in a sunken frame for WS_EX_CLIENTEDGE.
void BuildClientArea(Window& window, TopLevelWidget* top)
{
    ClientSurface* surface = new ClientSurface(window.handle);
    QWidget* container = QWidget::createWindowContainer(surface);
    container->setFocusPolicy(Qt::StrongFocus);
    if (window.exStyle & WS_EX_CLIENTEDGE) {
        QFrame* frame = new QFrame;
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(2);
        QVBoxLayout* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(container);
        top->setCentralWidget(frame);
    } else {
        top->setCentralWidget(container);
    }
    window.clientWidget = container;
    window.surface = surface;
}

void BuildTopLevel(Window& window, const WindowClass& windowClass, int x, int y, int width, int height)
{
    TopLevelWidget* top = new TopLevelWidget(window.handle);
    top->setWindowTitle(FromAnsi(window.title));
    // ShowMenuBar and LayOutClientArea receive just the Window, so its widget pointers are filled
    // in before they are called.
    window.widget = top;
    BuildClientArea(window, top);
    ShowMenuBar(window);
    QIcon icon = IconOf(windowClass.icon, windowClass.smallIcon);
    if (!icon.isNull())
        top->setWindowIcon(icon);

    // A default width makes the given height irrelevant. A width of 400 with a default height, on
    // an available area of 1024 by 768, gives 400 by 576.
    QSize size = width == CW_USEDEFAULT ? DefaultWindowSize()
                                        : QSize(width, height == CW_USEDEFAULT ? DefaultWindowSize().height() : height);
    top->resize(size);
    // With a default x, y is ignored too and the placement is left to the window system.
    if (x != CW_USEDEFAULT)
        top->move(x, y);
    LayOutClientArea(window);

    // Native windows from the start, so that a rendering context can be made
    // current and drawn into before the window is ever shown.
    QWidget* container = window.clientWidget;
    // windowHandle() is null until the widget has a native window, and winId() forces one into
    // being; the surface needs that handle as its parent.
    container->winId();
    window.surface->setParent(container->windowHandle());
    window.surface->setGeometry(QRect(QPoint(0, 0), container->size()));
    window.surface->create();
    new SurfaceKeeper(container, window.surface);
}

// On Win32 a shown window is on the screen when ShowWindow returns; the X
// server maps it a little later. Wait for that (briefly), so that what is
// drawn right after ShowWindow reaches the screen. Input stays queued in Qt.
void WaitUntilOnScreen(const Window& window)
{
    // A minimized window may never be exposed, so waiting for it would use up the whole time
    // limit.
    if (!window.surface || !window.widget || window.widget->isMinimized())
        return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (window.surface && !window.surface->isExposed() && std::chrono::steady_clock::now() < deadline)
        WaitForEvents(deadline, false);
}

// SW_HIDE falls into the default and yields true, so the caller must combine the answer with
// whether the window is being shown at all.
bool ShowActivates(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        return false;
    default:
        return true;
    }
}

bool SendsGeometryAtCreation(const Window& window)
{
    // An overlapped window reports its size when first shown; pop-ups and
    // children report it as they are created.
    return (window.style & (WS_POPUP | WS_CHILD)) != 0;
}

// A window without WS_CHILD keeps its owner in the parent field. Each one goes through the whole
// of DestroyWindow, which destroys what that window owns in turn, so chains of owners are covered.
void DestroyOwnedWindows(HWND owner)
{
    for (const std::shared_ptr<Window>& window : AllWindowObjects())
        if (!(window->style & WS_CHILD) && window->parent == owner && !window->destroying)
            DestroyWindow(window->handle);
}

// Returns handles in a vector of its own, so callers can send messages that create or destroy
// windows without disturbing their walk over the list.
std::vector<HWND> ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    for (const std::shared_ptr<Window>& window : AllWindowObjects())
        if ((window->style & WS_CHILD) && window->parent == parent)
            children.push_back(window->handle);
    return children;
}

// WM_DESTROY goes to the window before its children, WM_NCDESTROY after them.
void SendDestroyMessages(HWND window)
{
    SendMessageA(window, WM_DESTROY, 0, 0);
    // The children are collected after the parent has handled WM_DESTROY, so those it destroyed
    // itself in that handler are no longer among them.
    for (HWND child : ChildrenOf(window))
        SendDestroyMessages(child);
}

// Works depth first: the children are gone before the parent gets WM_NCDESTROY. The object is
// looked up after that message, since the handler runs program code and the handle may no longer
// lead to a window.
void ReleaseWindow(HWND handle)
{
    for (HWND child : ChildrenOf(handle))
        ReleaseWindow(child);
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    std::shared_ptr<Window> window = FindWindowObject(handle);
    if (!window)
        return;
    ForgetWindowMessages(*window->queue, handle);
    // A child has no menu of its own: CreateWindowExA stored that argument as its control id.
    if (window->menu && !(window->style & WS_CHILD))
        DestroyMenu(window->menu);
    ReleaseWindowDeviceContext(*window);
    if (window->widget && window->kind != WindowKind::Control)
        Bury(window->widget);
    RemoveWindowObject(handle);
}

// A window whose WM_NCCREATE or WM_CREATE refused never came to be: as on
// Win32 it gets WM_NCDESTROY, without WM_DESTROY, and its handle goes.
void FreeRefusedWindow(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    // The procedure may have called DestroyWindow itself while handling the creation message; then
    // the release is done or under way and must not run twice.
    if (!window || window->destroying)
        return;
    window->destroying = true;
    DestroyOwnedWindows(handle);
    if (window->widget && window->kind != WindowKind::Control)
        window->widget->hide();
    ReleaseWindow(handle);
}

// Win32 asks a window for its size limits before WM_NCCREATE, unless it is a
// child or pop-up without a sizing border. The layer offers Qt's limits and
// keeps them whatever the procedure answers: no window of the program sets any.
bool AsksSizeLimits(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }

void SendGetMinMaxInfo(const Window& window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize largest = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // Qt gives an invalid hint of -1 by -1 when a widget has none; expandedTo raises it to 0 by 0
    // so that no negative limit is sent.
    QSize smallest = window.widget ? window.widget->minimumSizeHint().expandedTo(QSize(0, 0)) : QSize(0, 0);
    MINMAXINFO limits = {};
    limits.ptMaxSize = {largest.width(), largest.height()};
    limits.ptMinTrackSize = {smallest.width(), smallest.height()};
    limits.ptMaxTrackSize = limits.ptMaxSize;
    SendMessageA(window.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
}

// After WM_NCCREATE, the window's procedure may make its client area other
// than the frame's inside; the layer's frame is Qt's, and the answer is not
// applied.
void SendNonClientCalculation(HWND handle)
{
    RECT outer = {};
    GetWindowRect(handle, &outer);
    // With FALSE as wParam, lParam points to a single RECT rather than to NCCALCSIZE_PARAMS.
    SendMessageA(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&outer));
}

// The position change that shows or hides a window without moving it.
WINDOWPOS VisibilityChange(HWND handle, bool show, bool activates)
{
    RECT outer = {};
    GetWindowRect(handle, &outer);
    WINDOWPOS position = {};
    position.hwnd = handle;
    position.x = outer.left;
    position.y = outer.top;
    position.cx = outer.right - outer.left;
    position.cy = outer.bottom - outer.top;
    // Both SWP_HIDEWINDOW and SWP_NOZORDER belong to the hiding case, because | binds tighter than
    // the conditional. Showing leaves SWP_NOZORDER out.
    position.flags = SWP_NOSIZE | SWP_NOMOVE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW | SWP_NOZORDER);
    if (!activates)
        position.flags |= SWP_NOACTIVATE;
    return position;
}

void SendPositionChanging(HWND handle, WINDOWPOS& position)
{
    SendMessageA(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
}

void SendPositionChanged(HWND handle, WINDOWPOS& position)
{
    SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// DestroyWindow hides a shown window first, as SW_HIDE would but without
// WM_SHOWWINDOW.
void HideForDestruction(Window& window)
{
    WINDOWPOS position = VisibilityChange(window.handle, false, false);
    SendPositionChanging(window.handle, position);
    if (window.widget && window.kind != WindowKind::Control)
        window.widget->hide();
    // The bit changes between the two messages: the procedure still finds the window visible
    // during WM_WINDOWPOSCHANGING and hidden during WM_WINDOWPOSCHANGED.
    window.style &= ~WS_VISIBLE;
    SendPositionChanged(window.handle, position);
}

} // namespace

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    std::shared_ptr<WindowClass> windowClass = FindWindowClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return NULL;
    }
    // A child cannot exist without a live parent. For other windows the parent is the owner and is
    // stored without this check.
    if ((style & WS_CHILD) && !FindWindowOrFail(parent))
        return NULL;
    // Qt widgets cannot be constructed before the QApplication exists, so this must precede
    // BuildTopLevel.
    EnsureApplication();

    auto window = std::make_shared<Window>();
    window->kind = (style & WS_CHILD) ? WindowKind::Child : WindowKind::TopLevel;
    window->procedure = windowClass->procedure;
    window->className = windowClass->name;
    window->classStyle = windowClass->style;
    window->background = windowClass->background;
    // WS_VISIBLE is held back so that the ShowWindow call at the end sees a change from hidden to
    // shown and sends the messages that go with it.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->title = windowName ? windowName : "";
    window->parent = parent;
    window->queue = CurrentQueue();
    // The menu argument has two meanings: for a child it is the control id, so a value of 101
    // becomes controlId 101; otherwise it is a menu handle, which takes precedence over the class
    // menu.
    if (style & WS_CHILD)
        window->controlId = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
    else
        window->menu = menu ? menu : ClassMenu(*windowClass);
    // Registered before the widgets are built, as they are constructed with window.handle.
    HWND handle = AddWindowObject(window);
    if (window->kind == WindowKind::TopLevel)
        BuildTopLevel(*window, *windowClass, x, y, width, height);

    // Holds the caller's arguments as given: style still includes WS_VISIBLE, and CW_USEDEFAULT is
    // not replaced by the size BuildTopLevel chose.
    CREATESTRUCTA create = {};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (AsksSizeLimits(style))
        SendGetMinMaxInfo(*window);
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        FreeRefusedWindow(handle);
        return NULL;
    }
    SendNonClientCalculation(handle);
    // The two creation messages refuse differently: WM_NCCREATE with 0, WM_CREATE with -1. A 0
    // here means success.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        FreeRefusedWindow(handle);
        return NULL;
    }
    // The procedure can destroy the window inside WM_CREATE and still return success.
    if (!IsWindow(handle))
        return NULL;
    if (SendsGeometryAtCreation(*window))
        StartGeometryReports(handle);
    if ((style & WS_VISIBLE) && IsWindow(handle))
        ShowWindow(handle, SW_SHOW);
    return IsWindow(handle) ? handle : NULL;
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowOrFail(handle);
    if (!window)
        return FALSE;
    // A handler that calls DestroyWindow again during destruction succeeds without restarting it.
    if (window->destroying)
        return TRUE;
    window->destroying = true;
    // Read before HideForDestruction clears the bit, because HandOverActivation needs the earlier
    // state.
    const bool wasShown = (window->style & WS_VISIBLE) != 0;
    if (wasShown)
        HideForDestruction(*window);
    if (window->kind == WindowKind::TopLevel)
        HandOverActivation(handle, wasShown);
    DestroyOwnedWindows(handle);
    if (window->widget && window->kind != WindowKind::Control)
        window->widget->hide();
    ReleaseCaptureOf(handle);
    // The handle stays valid while WM_DESTROY and WM_NCDESTROY are handled.
    SendDestroyMessages(handle);
    ReleaseWindow(handle);
    return TRUE;
}

// Stays TRUE throughout destruction until RemoveWindowObject runs, which is after WM_NCDESTROY.
BOOL WINAPI IsWindow(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    return window != nullptr;
}

// A child counts as visible when it and its ancestors up to the first non-child window have
// WS_VISIBLE; a shown child in a hidden top-level window gives FALSE. The depth limit ends the
// walk should the parents form a cycle.
BOOL WINAPI IsWindowVisible(HWND handle)
{
    for (int depth = 0; depth < 64; ++depth) {
        std::shared_ptr<Window> window = FindWindowObject(handle);
        if (!window || !(window->style & WS_VISIBLE))
            return FALSE;
        if (!(window->style & WS_CHILD))
            return TRUE;
        handle = window->parent;
    }
    return FALSE;
}

// Returns whether the window was visible before the call, not whether the call succeeded.
// WM_SHOWWINDOW and the position messages are sent when visibility changes, so showing a shown
// window again does not repeat them.
BOOL WINAPI ShowWindow(HWND handle, int showCommand)
{
    std::shared_ptr<Window> window = FindWindowOrFail(handle);
    if (!window)
        return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool show = showCommand != SW_HIDE;
    const bool changes = show != wasVisible;
    const bool activates = show && ShowActivates(showCommand);
    if (changes)
        SendMessageA(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!IsWindow(handle))
        return wasVisible;
    WINDOWPOS position = VisibilityChange(handle, show, activates);
    if (changes)
        SendPositionChanging(handle, position);

    // Null for anything but a top-level window; such a window gets its style bit and position
    // messages and leaves at the early return below.
    QWidget* widget = window->kind == WindowKind::TopLevel ? window->widget.data() : nullptr;
    if (show && !wasVisible && window->surface)
        window->surface->ExpectMappingExpose();
    switch (showCommand) {
    case SW_HIDE:
        if (widget)
            widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (widget)
            widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        if (widget)
            widget->showMaximized();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOW:
        if (widget) {
            // The attribute stays on the widget, so it is set on each call: SW_SHOW must clear
            // what an earlier SW_SHOWNA left behind.
            widget->setAttribute(Qt::WA_ShowWithoutActivating, showCommand != SW_SHOW);
            widget->show();
        }
        break;
    default: // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT
        if (widget) {
            // show() alone would keep the minimized or maximized state; showNormal() clears it.
            if (widget->isMinimized() || widget->isMaximized())
                widget->showNormal();
            else
                widget->show();
        }
        break;
    }
    if (show)
        window->style |= WS_VISIBLE;
    else
        window->style &= ~WS_VISIBLE;
    if (!widget) {
        if (changes)
            SendPositionChanged(handle, position);
        return wasVisible;
    }

    if (activates) {
        widget->raise();
        widget->activateWindow();
        ActivateWindow(handle);
    }
    if (show && !wasVisible) {
        InvalidateWholeClient(handle, true);
        WaitUntilOnScreen(*window);
    }
    if (changes && IsWindow(handle))
        SendPositionChanged(handle, position);
    // An overlapped window's first WM_SIZE and WM_MOVE come with its first showing.
    if (show && window->reportedSize.cx < 0)
        StartGeometryReports(handle);
    else
        ReportClientGeometry(handle);
    return wasVisible;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    std::shared_ptr<Window> window = FindWindowOrFail(handle);
    if (!window)
        return FALSE;
    if (window->kind == WindowKind::Child)
        return TRUE;
    if (window->widget) {
        if (window->widget->isWindow()) {
            // For a window, move() places the corner of the frame, whereas setGeometry() would
            // place the area inside it. An embedded widget has no frame, so one setGeometry() call
            // serves.
            window->widget->move(x, y);
            window->widget->resize(width, height);
        } else {
            window->widget->setGeometry(x, y, width, height);
        }
    }
    if (window->kind == WindowKind::TopLevel) {
        // Laid out before the report, so that the client area already has its new geometry.
        LayOutClientArea(*window);
        window->reportsGeometry = true;
        ReportClientGeometry(handle);
    }
    if (repaint)
        InvalidateWholeClient(handle, true);
    return TRUE;
}
