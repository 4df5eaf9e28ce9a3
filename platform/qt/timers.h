// Timer procedures known to the thread's timers (DispatchMessageA calls no other).
#pragma once

#include <windows.h>

namespace layer {

bool IsTimerProcedure(TIMERPROC procedure);

} // namespace layer
