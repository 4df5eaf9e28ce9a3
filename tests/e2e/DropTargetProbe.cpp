// A window for dropped files, for the end-to-end drop test: "Drop target",
// accepting dropped files when started with "accept". On WM_DROPFILES it
// prints each file on a line, then whether Shift was held, and ends with
// exit code 0; closing or losing the window ends it with 0 as well.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        UINT count = DragQueryFileA(drop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[MAX_PATH] = {};
            DragQueryFileA(drop, i, name, MAX_PATH);
            std::printf("file: %s\n", name);
        }
        std::printf("shift: %s\n", GetKeyState(VK_SHIFT) < 0 ? "held" : "not held");
        std::fflush(stdout);
        DragFinish(drop);
        DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "DropTargetProbe";
    if (!RegisterClassExA(&windowClass))
        return 1;
    HWND window = CreateWindowExA(0, "DropTargetProbe", "Drop target", WS_OVERLAPPEDWINDOW, 40, 40, 320, 240, NULL,
                                  NULL, instance, NULL);
    if (!window)
        return 1;
    DragAcceptFiles(window, __argc > 1 && std::strcmp(__argv[1], "accept") == 0);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
