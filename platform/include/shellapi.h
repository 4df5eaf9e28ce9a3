// The shell's drag and drop calls, as a Win32 program includes them.
#pragma once

#include <windows.h>
