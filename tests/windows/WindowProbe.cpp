// Looks at md2stage's main window from another process, as a user sees it: the
// window of class "MD2WindowClass", titled "MD2" or after the model shown, is
// visible and has a menu bar between its caption and its client area. Prints
// what it found; exits 0 when all holds.
//
// The menu bar is measured from the window's geometry: Wine keeps menu contents
// in the owning process, so another process can read the menu handle but not
// its items.
#include <windows.h>

#include <cstdio>
#include <cstring>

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

// "MD2", or the model file shown before it: "model.md2 - MD2".
void CheckTitle(HWND window)
{
    char title[256] = {};
    const int length = GetWindowTextA(window, title, sizeof title);
    const char ending[] = "MD2";
    const bool endsInMD2 = length >= 3 && std::strcmp(title + length - 3, ending) == 0;
    const bool plainOrNamed = length == 3 || (length > 6 && std::strncmp(title + length - 6, " - ", 3) == 0);
    std::printf("title: \"%s\"\n", title);
    Check(endsInMD2 && plainOrNamed, "the title is \"MD2\" or names the model file before \" - MD2\"");
}

} // namespace

int main()
{
    HWND window = FindWindowA("MD2WindowClass", NULL);
    Check(window != NULL, "a window of class \"MD2WindowClass\" exists");
    if (window == NULL)
        return 1;
    CheckTitle(window);
    Check(IsWindowVisible(window) != 0, "the window is visible");
    CheckMenuBar(window);
    return failures == 0 ? 0 : 1;
}
