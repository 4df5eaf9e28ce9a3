// The modal loop of dialogs: the caller's own loop waits while this one
// dispatches every message of the thread, with the owner disabled.
#include "dialogs.h"

#include "application.h"
#include "message_queue.h"

namespace platform {

void RunModalLoop(HWND owner, const std::function<bool()>& finished)
{
    BOOL ownerWasDisabled = owner ? EnableWindow(owner, FALSE) : TRUE;
    while (!finished()) {
        PumpEvents();
        MSG msg;
        if (TakeMessage(&msg, NULL, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (finished())
            break;
        WaitForEvents(NextTimerDue());
    }
    if (owner && !ownerWasDisabled)
        EnableWindow(owner, TRUE);
}

} // namespace platform
