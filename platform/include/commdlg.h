// Common dialogs, as a Win32 program includes them.
#pragma once

#include <windows.h>
