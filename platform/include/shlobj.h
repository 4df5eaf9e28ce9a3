// DROPFILES, as a Win32 program includes it.
#pragma once

#include <windows.h>
