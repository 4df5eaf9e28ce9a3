// Menus: the layer's menu objects (from MENU templates or built item by
// item) and the Qt menu bar that shows the menu of a window.
#pragma once

#include <windows.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QAction;

namespace platform {

struct Window;

struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT type = 0;  // MF_SEPARATOR, MF_POPUP, MF_MENUBREAK, MF_MENUBARBREAK
    UINT state = 0; // MF_CHECKED, MF_GRAYED, MF_DISABLED
    HMENU popup = NULL;
    QPointer<QAction> action;
};

struct Menu {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

std::shared_ptr<Menu> FindMenu(HMENU menu);

// Builds the window's Qt menu bar from its menu, or removes it.
void ShowMenuBar(Window& window);
// Shows a changed check mark or enabled state.
void ShowItemState(MenuItem& item);

} // namespace platform
