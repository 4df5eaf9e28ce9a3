// The layer's QApplication: created on first use (test programs keep their
// own main), kept until the process exits, and pumped by the message calls.
#pragma once

#include <chrono>
#include <functional>

class QApplication;
class QThread;

namespace platform {

QApplication* EnsureApplication();

// Delivers the pending Qt events without waiting.
void PumpEvents();
// Waits until a Qt event arrives or the deadline passes, then delivers what
// came; without `takeInput` the keyboard's events stay queued in Qt.
void WaitForEvents(std::chrono::steady_clock::time_point deadline, bool takeInput = true);
// Wakes a thread that waits in WaitForEvents.
void WakeEventLoop(QThread* thread);

// Runs before the QApplication goes at process exit, latest registration first.
void AtApplicationExit(std::function<void()> release);

} // namespace platform
