// Common dialog subset of the layer: the file-open dialog.
#pragma once

#include "win32/base.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

// CommDlgExtendedError codes.
#define CDERR_DIALOGFAILURE 0xFFFF
// Under Win32's rules lStructSize must hold sizeof(OPENFILENAMEA) before the call; this code
// reports a size that does not match.
#define CDERR_STRUCTSIZE 0x0001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

#ifndef RC_INVOKED

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Filters come in pairs of strings, label then pattern, and an extra null ends the list:
    // "Text\0*.txt\0\0".
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    // Counts characters in lpstrFile, including the terminator. The buffer is also input, so start
    // it with an empty string or a suggested name.
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA openFileName);
// Zero after a FALSE result means that the user cancelled, not that the dialog failed.
DWORD WINAPI CommDlgExtendedError(void);

#endif // RC_INVOKED
