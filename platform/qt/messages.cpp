// PeekMessageA, GetMessageA, TranslateMessage, DispatchMessageA, PostMessageA,
// SendMessageA, PostQuitMessage: the message calls over the thread's queue.
#include <windows.h>

#include "application.h"
#include "keyboard.h"
#include "message_queue.h"
#include "timers.h"
#include "window_object.h"

using namespace platform;

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (!msg)
        return FALSE;
    PumpEvents();
    return TakeMessage(msg, window, filterMin, filterMax, (removeMessage & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (window && window != reinterpret_cast<HWND>(-1) && !FindWindowOrFail(window))
        return -1;
    for (;;) {
        PumpEvents();
        if (TakeMessage(msg, window, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForEvents(NextTimerDue());
    }
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        char character = CharacterOfKey(static_cast<BYTE>(msg->wParam));
        if (character) {
            UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
            PostMessageA(msg->hwnd, charMessage, static_cast<unsigned char>(character), msg->lParam);
        }
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only procedures that a timer was set with are called.
        TIMERPROC procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (IsTimerProcedure(procedure))
            procedure(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<MessageQueue> queue;
    if (window) {
        std::shared_ptr<Window> target = FindWindowOrFail(window);
        if (!target || target->destroying)
            return FALSE;
        queue = target->queue;
    } else {
        queue = CurrentQueue();
    }
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = MessageTime();
    Post(*queue, msg);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The procedure runs right here, also from inside another message; the
    // record stays alive while it runs even if the window is destroyed.
    std::shared_ptr<Window> target = FindWindowOrFail(window);
    if (!target || !target->procedure)
        return 0;
    return target->procedure(window, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode)
{
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->quitPending = true;
        queue->quitCode = exitCode;
    }
}
