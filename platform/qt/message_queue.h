// One message queue per thread, our own: posted messages, input messages
// from Qt's key, mouse and drop events, the WM_QUIT flag and the thread's
// timers. WM_PAINT and WM_TIMER are generated when retrieved, never queued,
// and come in Win32's order: posted messages, WM_QUIT, input, WM_PAINT,
// WM_TIMER.
#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace platform {

struct Timer {
    HWND window = NULL;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC procedure = NULL;
    std::chrono::steady_clock::time_point due;
};

// A key, mouse or drop message and the modifier keys held when it arrived.
// A mouse message waits unrouted: its window is the one whose client area
// surface received it, pt the pointer's screen position; its window and
// client coordinates come when it is taken.
struct InputMessage {
    MSG msg = {};
    bool shift = false;
    bool control = false;
    bool alt = false;
};

struct MessageQueue {
    std::mutex lock;
    QThread* thread = nullptr;
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 0x7FFF;
};

std::shared_ptr<MessageQueue> CurrentQueue();

void Post(MessageQueue& queue, const MSG& msg);
void PostInput(const InputMessage& input);

// Takes the first message that the filter admits, in Win32's order, without
// pumping Qt's events. With `remove` false the message stays where it was.
bool TakeMessage(MSG* msg, HWND window, UINT first, UINT last, bool remove);

// When the earliest timer of the current thread falls due.
std::chrono::steady_clock::time_point NextTimerDue();

// Drops the queued messages and timers of a window that is being destroyed.
void ForgetWindowMessages(MessageQueue& queue, HWND window);

DWORD MessageTime();

} // namespace platform
