// RegisterClassExA and UnregisterClassA.
#include "window_classes.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "ansi_text.h"
#include "window_object.h"

namespace platform {
namespace {

// Keeps the list of registered window classes, found by name or by atom. RegisterClassExA copies
// the caller's structure into a WindowClass and gives it an atom, and UnregisterClassA takes it
// out again once no live window uses its name. classLock guards the list and nextAtom;
// FindWindowClass takes it itself, and std::mutex is not recursive, so callers must not hold it
// when they call.
std::mutex classLock;
ATOM nextAtom = 0xC000;

std::vector<std::shared_ptr<WindowClass>>& Classes()
{
    static std::vector<std::shared_ptr<WindowClass>> classes;
    return classes;
}

bool Names(const WindowClass& windowClass, LPCSTR name)
{
    // An integer name carries an atom in the pointer value, so it must not be read as a string.
    if (IsIntegerName(name))
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return SameNameIgnoringCase(windowClass.name, name);
}

} // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to this file.
const char* const dialogClassName = "#32770";

std::shared_ptr<WindowClass> FindWindowClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> guard(classLock);
    for (const std::shared_ptr<WindowClass>& windowClass : Classes())
        if (Names(*windowClass, name))
            return windowClass;
    return nullptr;
}

} // namespace platform

using namespace platform;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA) || !windowClass->lpszClassName ||
        IsIntegerName(windowClass->lpszClassName) || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindWindowClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto registered = std::make_shared<WindowClass>();
    registered->name = windowClass->lpszClassName;
    registered->style = windowClass->style;
    registered->procedure = windowClass->lpfnWndProc;
    registered->instance = windowClass->hInstance;
    registered->icon = windowClass->hIcon;
    registered->smallIcon = windowClass->hIconSm;
    registered->cursor = windowClass->hCursor;
    registered->background = windowClass->hbrBackground;
    if (windowClass->lpszMenuName) {
        registered->hasMenu = true;
        if (IsIntegerName(windowClass->lpszMenuName))
            registered->menuId = LOWORD(reinterpret_cast<ULONG_PTR>(windowClass->lpszMenuName));
        else
            registered->menuName = windowClass->lpszMenuName;
    }

    std::lock_guard<std::mutex> guard(classLock);
    // Atoms count up from 0xC000: the first class gets 0xC000, the second 0xC001.
    registered->atom = nextAtom++;
    Classes().push_back(registered);
    return registered->atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE)
{
    std::shared_ptr<WindowClass> windowClass = FindWindowClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows are matched by the class's stored name, not by the argument, which may be an atom.
    // Windows already being destroyed do not hold the class.
    for (const std::shared_ptr<Window>& window : AllWindowObjects()) {
        if (!window->destroying && SameNameIgnoringCase(window->className, windowClass->name)) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    std::lock_guard<std::mutex> guard(classLock);
    auto& classes = Classes();
    classes.erase(std::remove(classes.begin(), classes.end(), windowClass), classes.end());
    return TRUE;
}
