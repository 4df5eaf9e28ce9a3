// SetTimer and KillTimer: the thread's timers, which the queue turns into
// WM_TIMER when they fall due.
#include <windows.h>

#include <algorithm>

#include "message_queue.h"
#include "timers.h"
#include "window_object.h"

using namespace platform;

namespace {

// Keeps timers as entries in a message queue: a window's timer goes into that window's queue, a
// timer without a window into the calling thread's. SetTimer adds or replaces an entry and
// KillTimer erases it, both choosing the queue through QueueOfTimerWindow. The list is read and
// changed under the queue's lock, which IsTimerProcedure takes too.
const UINT minimumElapse = 10;
const UINT maximumElapse = 0x7FFFFFFF;

std::shared_ptr<MessageQueue> QueueOfTimerWindow(HWND window)
{
    if (!window)
        return CurrentQueue();
    std::shared_ptr<Window> object = FindWindowOrFail(window);
    return object ? object->queue : nullptr;
}

} // namespace

namespace platform {

bool IsTimerProcedure(TIMERPROC procedure)
{
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(queue->lock);
    return std::any_of(queue->timers.begin(), queue->timers.end(),
                       [&](const Timer& timer) { return timer.procedure == procedure; });
}

} // namespace platform

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc)
{
    std::shared_ptr<MessageQueue> queue = QueueOfTimerWindow(window);
    if (!queue)
        return 0;
    // Clamped into 10 to 0x7FFFFFFF milliseconds: 0 becomes 10, and 0xFFFFFFFF becomes 0x7FFFFFFF.
    elapse = std::min(std::max(elapse, minimumElapse), maximumElapse);

    std::lock_guard<std::mutex> guard(queue->lock);
    // A window timer is named by its window and identifier; a thread timer
    // by the identifier SetTimer returned for it.
    auto existing = std::find_if(queue->timers.begin(), queue->timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id && (window || id != 0);
    });
    Timer timer;
    timer.window = window;
    // A thread timer whose identifier matches nothing gets a fresh one: SetTimer(NULL, 7, ...)
    // keeps 7 only if thread timer 7 already exists.
    timer.id = window || existing != queue->timers.end() ? id : queue->nextThreadTimerId++;
    timer.elapse = elapse;
    timer.procedure = timerProc;
    // Setting an existing timer again restarts its wait from now.
    timer.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(elapse);
    if (existing != queue->timers.end())
        *existing = timer;
    else
        queue->timers.push_back(timer);
    // Zero would mean failure, so a window timer with identifier 0 reports 1 but stays stored
    // under 0.
    if (window)
        return id ? id : 1;
    return timer.id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    std::shared_ptr<MessageQueue> queue = QueueOfTimerWindow(window);
    if (!queue)
        return FALSE;
    std::lock_guard<std::mutex> guard(queue->lock);
    auto existing = std::find_if(queue->timers.begin(), queue->timers.end(),
                                 [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    if (existing == queue->timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->timers.erase(existing);
    return TRUE;
}
