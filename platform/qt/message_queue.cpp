// The per-thread message queue and the order in which messages come out.
#include "message_queue.h"

#include <QThread>

#include <algorithm>

#include "application.h"
#include "keyboard.h"
#include "mouse.h"
#include "window_object.h"

namespace platform {
namespace {

// Delivers a thread's messages one at a time from its MessageQueue. TakeMessage tries the sources
// in priority order, and each applies the caller's window filter and message range, where 0 to 0
// means no range. Posted messages, input and the quit flag are stored; WM_PAINT and WM_TIMER are
// made on demand from the windows and timers. Other threads may post, so the queue's lock guards
// its contents, and Post wakes the owning thread.
bool InRange(UINT message, UINT first, UINT last)
{
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

// A null filter takes every message of the thread, (HWND)-1 only messages
// without a window, any other handle that window's messages and its children's.
bool WindowMatches(HWND messageWindow, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return messageWindow == NULL;
    return messageWindow == filter || IsDescendant(filter, messageWindow);
}

bool Admits(const MSG& msg, HWND filter, UINT first, UINT last)
{
    return WindowMatches(msg.hwnd, filter) && InRange(msg.message, first, last);
}

// Takes the oldest message that passes the filter; earlier ones that do not pass keep their place.
bool TakePosted(MessageQueue& queue, MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    std::lock_guard<std::mutex> guard(queue.lock);
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!Admits(*it, filter, first, last))
            continue;
        *msg = *it;
        if (remove)
            queue.posted.erase(it);
        return true;
    }
    return false;
}

// WM_QUIT comes whatever the message range, once no posted message is left.
bool TakeQuit(MessageQueue& queue, MSG* msg, HWND filter, bool remove)
{
    std::lock_guard<std::mutex> guard(queue.lock);
    // WM_QUIT belongs to no window, so a filter for a particular window holds it back and the flag
    // stays set for a later call.
    if (!queue.quitPending || (filter && filter != reinterpret_cast<HWND>(-1)))
        return false;
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(queue.quitCode);
    msg->time = MessageTime();
    if (remove)
        queue.quitPending = false;
    return true;
}

bool TakeInput(MessageQueue& queue, MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    InputMessage taken;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        for (auto it = queue.input.begin(); it != queue.input.end();) {
            // Routing works on a copy. A message that is only peeked at or filtered out stays
            // unrouted in the queue and is routed afresh next time.
            InputMessage candidate = *it;
            // A mouse message that no window takes now is never delivered.
            if (IsMouseMessage(candidate.msg.message) && !RouteMouseMessage(candidate)) {
                // This happens even on a peek, and whether or not the filter would have admitted
                // the message. Routing runs under the queue's lock, so RouteMouseMessage must not
                // post to this queue.
                it = queue.input.erase(it);
                continue;
            }
            // The filter comes after routing because only then does a mouse message name the
            // window it goes to.
            if (!Admits(candidate.msg, filter, first, last)) {
                ++it;
                continue;
            }
            taken = candidate;
            found = true;
            if (remove)
                queue.input.erase(it);
            break;
        }
    }
    if (!found)
        return false;
    *msg = taken.msg;
    // A peek must not change the key or mouse state. These calls come after the lock is released,
    // as a std::mutex cannot be locked again by the thread that holds it.
    if (remove) {
        NoteMouseMessageTaken(taken.msg);
        NoteInputRetrieved(taken);
    }
    return true;
}

// There is no remove flag because nothing is removed: updatePending stays set here, so WM_PAINT
// keeps coming until the update is dealt with elsewhere.
bool TakePaint(MessageQueue& queue, MSG* msg, HWND filter, UINT first, UINT last)
{
    if (!InRange(WM_PAINT, first, last))
        return false;
    for (const std::shared_ptr<Window>& window : AllWindowObjects()) {
        // Only visible windows of this queue's thread qualify, and none that is being destroyed.
        if (window->queue.get() != &queue || !window->updatePending || !(window->style & WS_VISIBLE) ||
            window->destroying || !WindowMatches(window->handle, filter))
            continue;
        *msg = MSG{};
        msg->hwnd = window->handle;
        msg->message = WM_PAINT;
        msg->time = MessageTime();
        return true;
    }
    return false;
}

bool TakeTimer(MessageQueue& queue, MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    if (!InRange(WM_TIMER, first, last))
        return false;
    std::lock_guard<std::mutex> guard(queue.lock);
    auto now = std::chrono::steady_clock::now();
    // Points into the timer vector, so it is valid only while the lock is held and no timer is
    // added or removed.
    Timer* earliest = nullptr;
    for (Timer& timer : queue.timers) {
        if (timer.due > now || !WindowMatches(timer.window, filter))
            continue;
        // The timer overdue the longest goes first, so a short period cannot starve the others.
        if (!earliest || timer.due < earliest->due)
            earliest = &timer;
    }
    if (!earliest)
        return false;
    *msg = MSG{};
    msg->hwnd = earliest->window;
    msg->message = WM_TIMER;
    msg->wParam = earliest->id;
    msg->lParam = reinterpret_cast<LPARAM>(earliest->procedure);
    msg->time = MessageTime();
    if (remove) {
        // A timer that fell behind does not queue up ticks: one WM_TIMER at most.
        auto period = std::chrono::milliseconds(earliest->elapse);
        // Counting from the old due time keeps the rhythm. With a period of 10 ms and due at 100,
        // a take at 105 sets 110; a take at 135 finds 110 already past and sets 145.
        earliest->due += period;
        if (earliest->due <= now)
            earliest->due = now + period;
    }
    return true;
}

} // namespace

// Creates the queue on the thread's first use. Windows share ownership, so a queue can outlive its
// thread's own reference.
std::shared_ptr<MessageQueue> CurrentQueue()
{
    thread_local std::shared_ptr<MessageQueue> queue;
    if (!queue) {
        queue = std::make_shared<MessageQueue>();
        queue->thread = QThread::currentThread();
    }
    return queue;
}

DWORD MessageTime() { return GetTickCount(); }

void Post(MessageQueue& queue, const MSG& msg)
{
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.posted.push_back(msg);
    }
    // The current thread finds the message at its next retrieval; another may be asleep in its
    // event loop and must be woken. The lock is already free by then, so the woken thread need not
    // wait for it.
    if (queue.thread != QThread::currentThread())
        WakeEventLoop(queue.thread);
}

void PostInput(const InputMessage& input)
{
    std::shared_ptr<Window> window = FindWindowObject(input.msg.hwnd);
    // If the window is gone, the input goes to the calling thread's queue.
    std::shared_ptr<MessageQueue> queue = window ? window->queue : CurrentQueue();
    std::lock_guard<std::mutex> guard(queue->lock);
    // As on Win32, a move not yet taken gives way to the next move.
    if (input.msg.message == WM_MOUSEMOVE && !queue->input.empty()) {
        InputMessage& last = queue->input.back();
        // Only the newest entry may be replaced. Move, click, move stays three messages, so the
        // click keeps its place between the two positions.
        if (last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == input.msg.hwnd) {
            last = input;
            return;
        }
    }
    queue->input.push_back(input);
}

bool TakeMessage(MSG* msg, HWND window, UINT first, UINT last, bool remove)
{
    // The reference outlives the temporary pointer because the thread's own pointer keeps the
    // queue alive.
    MessageQueue& queue = *CurrentQueue();
    // The order of the operands is the priority: evaluation stops at the first source that
    // delivers, so a timer waits until nothing else is admitted.
    return TakePosted(queue, msg, window, first, last, remove) || TakeQuit(queue, msg, window, remove) ||
           TakeInput(queue, msg, window, first, last, remove) || TakePaint(queue, msg, window, first, last) ||
           TakeTimer(queue, msg, window, first, last, remove);
}

std::chrono::steady_clock::time_point NextTimerDue()
{
    MessageQueue& queue = *CurrentQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    // With no timers the result stays at the maximum time point, which callers must read as no
    // deadline.
    auto next = std::chrono::steady_clock::time_point::max();
    for (const Timer& timer : queue.timers)
        next = std::min(next, timer.due);
    return next;
}

// Matches the exact handle: messages of child windows, thread messages and a pending WM_QUIT stay.
// Pending paints need no cleaning up, since they are never stored here.
void ForgetWindowMessages(MessageQueue& queue, HWND window)
{
    std::lock_guard<std::mutex> guard(queue.lock);
    auto posted =
        std::remove_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& msg) { return msg.hwnd == window; });
    queue.posted.erase(posted, queue.posted.end());
    auto input = std::remove_if(queue.input.begin(), queue.input.end(),
                                [&](const InputMessage& message) { return message.msg.hwnd == window; });
    queue.input.erase(input, queue.input.end());
    auto timers = std::remove_if(queue.timers.begin(), queue.timers.end(),
                                 [&](const Timer& timer) { return timer.window == window; });
    queue.timers.erase(timers, queue.timers.end());
}

} // namespace platform
