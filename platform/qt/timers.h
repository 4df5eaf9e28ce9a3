// Timer procedures known to the thread's timers (DispatchMessageA calls no other).
#pragma once

#include <windows.h>

namespace platform {

bool IsTimerProcedure(TIMERPROC procedure);

} // namespace platform
