// Registered window classes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace platform {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = NULL;
    HINSTANCE instance = NULL;
    HICON icon = NULL;
    HICON smallIcon = NULL;
    HCURSOR cursor = NULL;
    HBRUSH background = NULL;
    // The class menu, by name or by integer identifier.
    std::string menuName;
    WORD menuId = 0;
    bool hasMenu = false;
};

// By name (without regard to case) or by atom (MAKEINTATOM).
std::shared_ptr<WindowClass> FindWindowClass(LPCSTR name);

// The class of dialog boxes and message boxes.
extern const char* const dialogClassName;

} // namespace platform
