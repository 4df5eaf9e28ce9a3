// The Qt menu bar of a window, built from its menu. Choosing an item posts
// WM_COMMAND with the item's identifier, as Win32's menu loop does; check
// marks and the enabled state follow the menu, never Qt's own toggling.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ansi_text.h"
#include "client_area.h"
#include "menus.h"
#include "window_object.h"

namespace platform {
namespace {

void AddItems(QWidget* container, HWND window, HMENU handle, int depth)
{
    std::shared_ptr<Menu> menu = FindMenu(handle);
    if (!menu || depth > 16)
        return;
    for (MenuItem& item : menu->items) {
        if (item.type & MF_SEPARATOR) {
            QAction* separator = new QAction(container);
            separator->setSeparator(true);
            container->addAction(separator);
            item.action = separator;
            continue;
        }
        if (item.popup) {
            QMenu* popup = new QMenu(FromAnsi(item.text), container);
            AddItems(popup, window, item.popup, depth + 1);
            container->addAction(popup->menuAction());
            item.action = popup->menuAction();
        } else {
            QAction* action = new QAction(FromAnsi(item.text), container);
            UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [window, handle, id]() {
                // Qt toggles a checkable action by itself; the menu decides.
                if (std::shared_ptr<Menu> owner = FindMenu(handle))
                    for (MenuItem& candidate : owner->items)
                        if (candidate.id == id && !candidate.popup)
                            ShowItemState(candidate);
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
            container->addAction(action);
            item.action = action;
        }
        ShowItemState(item);
    }
}

} // namespace

void ShowItemState(MenuItem& item)
{
    QAction* action = item.action.data();
    if (!action || action->isSeparator())
        return;
    bool checked = (item.state & MF_CHECKED) != 0;
    // Unchecked items show no box, as in Win32 menus.
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled(!(item.state & (MF_GRAYED | MF_DISABLED)));
}

void ShowMenuBar(Window& window)
{
    QMainWindow* top = qobject_cast<QMainWindow*>(window.widget.data());
    if (!top)
        return;
    if (!FindMenu(window.menu)) {
        if (top->menuWidget())
            top->setMenuWidget(nullptr);
    } else {
        QMenuBar* bar = new QMenuBar(top);
        bar->setNativeMenuBar(false);
        AddItems(bar, window.handle, window.menu, 0);
        top->setMenuBar(bar);
    }
    ReportClientGeometry(window.handle);
}

} // namespace platform
