// The thread's last-error code and the Win32 codes of POSIX failures.
#pragma once

#include <windows.h>

namespace platform {

// The Win32 error that stands for errno value `error` after a file call.
DWORD Win32ErrorFromErrno(int error);

// Sets the last error from errno (with ENOENT refined for `path`, if given)
// and returns FALSE, for the failure paths of the file calls.
BOOL FailWithErrno(const char* path = nullptr);

} // namespace platform
