// Message crackers of windowsx.h: the signed coordinates in a mouse
// message's lParam (negative left of or above the client area).
#pragma once

#include <windows.h>

#define GET_X_LPARAM(lParam) ((int)(short)LOWORD(lParam))
#define GET_Y_LPARAM(lParam) ((int)(short)HIWORD(lParam))
