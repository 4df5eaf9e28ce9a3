// The process's standard handles and its parent's console.
#pragma once

#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

#define ATTACH_PARENT_PROCESS ((DWORD)-1)

#ifndef RC_INVOKED

// A handle that ReadFile and WriteFile take; NULL when the process has no
// such handle, INVALID_HANDLE_VALUE (ERROR_INVALID_HANDLE) for another value.
HANDLE WINAPI GetStdHandle(DWORD stdHandle);

// Attaches the process to the console of another (ATTACH_PARENT_PROCESS: its
// parent's), replacing the standard handles it lacks.
BOOL WINAPI AttachConsole(DWORD processId);

#endif // RC_INVOKED
