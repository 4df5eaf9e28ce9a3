// The table of windows and lookups over it.
#include "window_object.h"

#include "dialogs.h"
#include "handle_table.h"
#include "window_widgets.h"

namespace platform {
namespace {

// Maps HWND handles to Window objects, which the table shares with its callers: a shared_ptr from
// a lookup keeps the object alive even after RemoveWindowObject.
HandleTable<Window>& Windows()
{
    static HandleTable<Window> table(0x00010010);
    return table;
}

} // namespace

// Defined here because the unique_ptr to DialogState needs the complete type, which the header
// only forward-declares.
Window::Window() = default;
Window::~Window() = default;

std::shared_ptr<Window> FindWindowObject(HWND window)
{
    if (!window)
        return nullptr;
    return Windows().Find(window);
}

std::shared_ptr<Window> FindWindowOrFail(HWND window)
{
    std::shared_ptr<Window> found = FindWindowObject(window);
    if (!found)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return found;
}

HWND AddWindowObject(std::shared_ptr<Window> window)
{
    // Taken before the move, which leaves `window` null.
    Window* object = window.get();
    object->handle = Windows().Add<HWND>(std::move(window));
    return object->handle;
}

void RemoveWindowObject(HWND window) { Windows().Remove(window); }

std::vector<std::shared_ptr<Window>> AllWindowObjects() { return Windows().All(); }

std::shared_ptr<Window> WindowOfWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    QVariant handle = widget->property(windowHandleProperty);
    if (!handle.isValid())
        return nullptr;
    return FindWindowObject(reinterpret_cast<HWND>(handle.value<quintptr>()));
}

bool IsDescendant(HWND ancestor, HWND window)
{
    // Climbs only through WS_CHILD windows, so an owner is not an ancestor: a control in a pop-up
    // dialog descends from the dialog, not from the dialog's owner. The bound of 64 steps ends the
    // walk if parents form a loop.
    for (int depth = 0; window && depth < 64; ++depth) {
        std::shared_ptr<Window> object = FindWindowObject(window);
        if (!object || !(object->style & WS_CHILD))
            return false;
        if (object->parent == ancestor)
            return true;
        window = object->parent;
    }
    return false;
}

} // namespace platform
