// The menu calls: LoadMenuA, CreateMenu, AppendMenuA, SetMenu, GetMenu,
// GetSubMenu, the item queries, CheckMenuItem, EnableMenuItem, DestroyMenu.
#include "menus.h"

#include "ansi_text.h"
#include "handle_table.h"
#include "resources/templates.h"
#include "window_object.h"

namespace platform {
namespace {

HandleTable<Menu>& Menus()
{
    static HandleTable<Menu> table(0x00020010);
    return table;
}

const UINT stateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED;
const UINT typeFlags = MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK;

HMENU NewMenu(bool isPopup)
{
    auto menu = std::make_shared<Menu>();
    menu->isPopup = isPopup;
    return Menus().Add<HMENU>(menu);
}

HMENU MenuFromTemplate(const std::vector<MenuItemTemplate>& items, bool isPopup)
{
    HMENU handle = NewMenu(isPopup);
    std::shared_ptr<Menu> menu = FindMenu(handle);
    for (const MenuItemTemplate& source : items) {
        MenuItem item;
        item.text = source.text;
        item.id = source.id;
        item.type = source.flags & typeFlags;
        item.state = source.flags & stateFlags;
        if (source.flags & MF_POPUP)
            item.popup = MenuFromTemplate(source.children, true);
        menu->items.push_back(item);
    }
    return handle;
}

struct ItemRef {
    std::shared_ptr<Menu> menu;
    MenuItem* item = nullptr;
};

// By position in this menu, or by command anywhere in it and its pop-ups.
ItemRef FindItem(HMENU handle, UINT item, UINT flags, int depth = 0)
{
    std::shared_ptr<Menu> menu = FindMenu(handle);
    if (!menu || depth > 16)
        return ItemRef();
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return ItemRef();
        return ItemRef{menu, &menu->items[item]};
    }
    for (MenuItem& candidate : menu->items) {
        if (!(candidate.type & MF_POPUP) && candidate.id == item)
            return ItemRef{menu, &candidate};
        if (candidate.popup) {
            ItemRef inside = FindItem(candidate.popup, item, flags, depth + 1);
            if (inside.item)
                return inside;
        }
    }
    return ItemRef();
}

// The window whose menu bar holds `handle`, as its menu or one of its pop-ups.
HWND WindowShowing(HMENU handle)
{
    for (const std::shared_ptr<Window>& window : AllWindowObjects()) {
        std::vector<HMENU> pending = {window->menu};
        for (int visited = 0; !pending.empty() && visited < 256; ++visited) {
            HMENU current = pending.back();
            pending.pop_back();
            if (current == handle)
                return window->handle;
            if (std::shared_ptr<Menu> menu = FindMenu(current))
                for (const MenuItem& item : menu->items)
                    if (item.popup)
                        pending.push_back(item.popup);
        }
    }
    return NULL;
}

void Rebuild(HMENU handle)
{
    if (std::shared_ptr<Window> window = FindWindowObject(WindowShowing(handle)))
        ShowMenuBar(*window);
}

std::shared_ptr<Menu> FindMenuOrFail(HMENU handle)
{
    std::shared_ptr<Menu> menu = FindMenu(handle);
    if (!menu)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return menu;
}

} // namespace

std::shared_ptr<Menu> FindMenu(HMENU menu) { return menu ? Menus().Find(menu) : nullptr; }

} // namespace platform

using namespace platform;

HMENU WINAPI LoadMenuA(HINSTANCE, LPCSTR name)
{
    ResourceBytes bytes = FindResourceBytes(name, RT_MENU);
    std::vector<MenuItemTemplate> items;
    if (!bytes.data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    if (!ParseMenuTemplate(bytes.data, bytes.size, items)) {
        SetLastError(ERROR_INVALID_DATA);
        return NULL;
    }
    return MenuFromTemplate(items, false);
}

HMENU WINAPI CreateMenu(void) { return NewMenu(false); }

HMENU WINAPI CreatePopupMenu(void) { return NewMenu(true); }

BOOL WINAPI AppendMenuA(HMENU handle, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    std::shared_ptr<Menu> menu = FindMenuOrFail(handle);
    if (!menu)
        return FALSE;
    MenuItem item;
    item.type = flags & typeFlags;
    item.state = flags & stateFlags;
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!FindMenuOrFail(item.popup))
            return FALSE;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    menu->items.push_back(item);
    Rebuild(handle);
    return TRUE;
}

BOOL WINAPI DestroyMenu(HMENU handle)
{
    std::shared_ptr<Menu> menu = FindMenuOrFail(handle);
    if (!menu)
        return FALSE;
    for (const MenuItem& item : menu->items)
        if (item.popup)
            DestroyMenu(item.popup);
    Menus().Remove(handle);
    return TRUE;
}

HMENU WINAPI GetMenu(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowOrFail(handle);
    if (!window || (window->style & WS_CHILD))
        return NULL;
    return FindMenu(window->menu) ? window->menu : NULL;
}

BOOL WINAPI SetMenu(HWND handle, HMENU menu)
{
    std::shared_ptr<Window> window = FindWindowOrFail(handle);
    if (!window || (window->style & WS_CHILD))
        return FALSE;
    if (menu && !FindMenuOrFail(menu))
        return FALSE;
    window->menu = menu;
    ShowMenuBar(*window);
    return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU handle, int position)
{
    std::shared_ptr<Menu> menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return NULL;
    return menu->items[static_cast<size_t>(position)].popup;
}

int WINAPI GetMenuItemCount(HMENU handle)
{
    std::shared_ptr<Menu> menu = FindMenuOrFail(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU handle, int position)
{
    std::shared_ptr<Menu> menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<size_t>(position)];
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

UINT WINAPI GetMenuState(HMENU handle, UINT item, UINT flags)
{
    ItemRef found = FindItem(handle, item, flags);
    if (!found.item)
        return static_cast<UINT>(-1);
    UINT state = found.item->state | found.item->type;
    // A pop-up reports the number of its items in the high byte.
    if (std::shared_ptr<Menu> popup = FindMenu(found.item->popup))
        state = (static_cast<UINT>(popup->items.size()) << 8) | (state & 0xFF);
    return state;
}

int WINAPI GetMenuStringA(HMENU handle, UINT item, LPSTR text, int maxCount, UINT flags)
{
    ItemRef found = FindItem(handle, item, flags);
    if (!found.item) {
        if (text && maxCount > 0)
            text[0] = '\0';
        return 0;
    }
    if (!text || maxCount == 0)
        return static_cast<int>(found.item->text.size());
    return CopyToBuffer(found.item->text, text, maxCount);
}

DWORD WINAPI CheckMenuItem(HMENU handle, UINT item, UINT check)
{
    ItemRef found = FindItem(handle, item, check);
    if (!found.item)
        return static_cast<DWORD>(-1);
    DWORD previous = (found.item->state & MF_CHECKED) ? MF_CHECKED : MF_UNCHECKED;
    if (check & MF_CHECKED)
        found.item->state |= MF_CHECKED;
    else
        found.item->state &= ~MF_CHECKED;
    ShowItemState(*found.item);
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU handle, UINT item, UINT enable)
{
    ItemRef found = FindItem(handle, item, enable);
    if (!found.item)
        return -1;
    BOOL previous = static_cast<BOOL>(found.item->state & (MF_GRAYED | MF_DISABLED));
    found.item->state = (found.item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    ShowItemState(*found.item);
    return previous;
}
