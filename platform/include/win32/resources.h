// Resource subset of the layer: the resources compiled into the executable.
#pragma once

#include "win32/base.h"

// Standard resource types.
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
// The resource compiler takes the manifest's type and name as plain numbers.
#ifdef RC_INVOKED
#define RT_MANIFEST 24
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
#else
#define RT_MANIFEST MAKEINTRESOURCEA(24)
#define CREATEPROCESS_MANIFEST_RESOURCE_ID MAKEINTRESOURCEA(1)
#endif

#ifndef RC_INVOKED

// The module is NULL or GetModuleHandleA(NULL), the executable; names and
// types are integer ids (MAKEINTRESOURCEA), "#id", or strings matched without
// regard to case. The bytes stay in place for the life of the process, so
// FreeResource has nothing to do.
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL resourceData);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
BOOL WINAPI FreeResource(HGLOBAL resourceData);

#endif // RC_INVOKED
