// KERNEL32 subset of the layer, global memory: the blocks that Win32 hands
// between programs and system calls (a dropped file list, for one).
#pragma once

#include "win32/base.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#ifndef RC_INVOKED

// A fixed block's handle is its address; a moveable block's address comes
// from GlobalLock. GlobalFree returns null on success, the handle otherwise.
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);

#endif // RC_INVOKED
