// LoadAcceleratorsA, DestroyAcceleratorTable and TranslateAcceleratorA.
#include <windows.h>

#include "resources/templates.h"
#include "handle_table.h"

using namespace platform;

namespace {

struct AcceleratorTable {
    std::vector<AcceleratorEntry> entries;
};

HandleTable<AcceleratorTable>& Tables()
{
    static HandleTable<AcceleratorTable> table(0x00070010);
    return table;
}

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

bool Matches(const AcceleratorEntry& entry, const MSG& msg)
{
    if (msg.wParam != entry.key)
        return false;
    bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    bool alt =
        Held(VK_MENU) || ((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR) && (msg.lParam & (1 << 29)));
    if (entry.flags & FVIRTKEY) {
        // A virtual-key entry needs exactly its modifier keys.
        if (!keyMessage)
            return false;
        return Held(VK_SHIFT) == ((entry.flags & FSHIFT) != 0) && Held(VK_CONTROL) == ((entry.flags & FCONTROL) != 0) &&
               alt == ((entry.flags & FALT) != 0);
    }
    // A character entry matches the character, with Alt as it asks.
    return charMessage && alt == ((entry.flags & FALT) != 0);
}

} // namespace

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE, LPCSTR name)
{
    ResourceBytes bytes = FindResourceBytes(name, RT_ACCELERATOR);
    if (!bytes.data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    auto table = std::make_shared<AcceleratorTable>();
    if (!ParseAcceleratorTable(bytes.data, bytes.size, table->entries)) {
        SetLastError(ERROR_INVALID_DATA);
        return NULL;
    }
    return Tables().Add<HACCEL>(table);
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL accelerators) { return Tables().Remove(accelerators) ? TRUE : FALSE; }

int WINAPI TranslateAcceleratorA(HWND window, HACCEL accelerators, LPMSG msg)
{
    std::shared_ptr<AcceleratorTable> table = Tables().Find(accelerators);
    if (!table) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
                 msg->message != WM_SYSCHAR))
        return 0;
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    for (const AcceleratorEntry& entry : table->entries) {
        if (Matches(entry, *msg)) {
            // The command comes synchronously, marked as an accelerator's.
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.command, 1), 0);
            return 1;
        }
    }
    return 0;
}
