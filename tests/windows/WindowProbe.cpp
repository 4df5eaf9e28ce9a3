// Looks at md2stage's main window from another process, as a user sees it: the
// "MD2" window of class "MD2WindowClass" is visible and has a menu bar between
// its caption and its client area. Prints what it found; exits 0 when all holds.
//
// The menu bar is measured from the window's geometry: Wine keeps menu contents
// in the owning process, so another process can read the menu handle but not
// its items.
#include <windows.h>

#include <cstdio>

namespace {

int failures = 0;

void Check(bool holds, const char* what)
{
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    if (!holds)
        ++failures;
}

// Distance from the top of the window rectangle to the top of the client area.
LONG ClientTopOffset(HWND window)
{
    RECT outer = {};
    GetWindowRect(window, &outer);
    POINT clientTop = {0, 0};
    ClientToScreen(window, &clientTop);
    return clientTop.y - outer.top;
}

// The same distance for a window of this style without a menu bar.
LONG ClientTopOffsetWithoutMenu(HWND window)
{
    RECT frame = {0, 0, 100, 100};
    AdjustWindowRectEx(&frame, GetWindowLongA(window, GWL_STYLE), FALSE, GetWindowLongA(window, GWL_EXSTYLE));
    return -frame.top;
}

void CheckMenuBar(HWND window)
{
    Check(GetMenu(window) != NULL, "the window has a menu");
    RECT client = {};
    GetClientRect(window, &client);
    LONG offset = ClientTopOffset(window);
    LONG withoutMenu = ClientTopOffsetWithoutMenu(window);
    int menuHeight = GetSystemMetrics(SM_CYMENU);
    std::printf("client area %ldx%ld, %ld pixels below the window's top; %ld without a menu bar; "
                "a menu bar line is %d pixels\n",
                client.right, client.bottom, offset, withoutMenu, menuHeight);
    Check(offset - withoutMenu >= menuHeight, "a menu bar lies between the caption and the client area");
}

} // namespace

int main()
{
    HWND window = FindWindowA("MD2WindowClass", "MD2");
    Check(window != NULL, "a window of class \"MD2WindowClass\" titled \"MD2\" exists");
    if (window == NULL)
        return 1;
    Check(IsWindowVisible(window) != 0, "the window is visible");
    CheckMenuBar(window);
    return failures == 0 ? 0 : 1;
}
