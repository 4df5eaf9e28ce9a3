// SHELL32 subset of the layer: files dropped on a window. A window that
// called DragAcceptFiles(window, TRUE) gets WM_DROPFILES with an HDROP in
// wParam; DragQueryFileA and DragQueryPoint read it, DragFinish frees it.
#pragma once

#include "win32/memory.h"
#include "win32/user.h"

#ifndef RC_INVOKED

DECLARE_HANDLE(HDROP);

// The global memory block behind an HDROP: the file names start pFiles bytes
// from the block's start, each terminated, the list by an empty name; wide
// (UTF-16) names when fWide is set. pt is the drop point in client
// coordinates, fNC set when the drop fell outside the client area.
typedef struct _DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
} DROPFILES, *LPDROPFILES;

void WINAPI DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF the number of files; with a null buffer (or a size
// of 0) the length of the index-th name without its terminator; otherwise
// copies the name, cut to fit `size` characters with the terminator, and
// returns the length copied. 0 for an index past the last name.
UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
// The drop point in client coordinates; TRUE when it lies in the client area.
BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point);
void WINAPI DragFinish(HDROP drop);

#endif // RC_INVOKED
