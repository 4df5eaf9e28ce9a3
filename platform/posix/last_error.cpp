// GetLastError and SetLastError, one code per thread as on Win32, and the
// mapping of POSIX errors onto Win32 codes.
#include "last_error.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

// Holds a separate last-error code for each thread and translates errno values into the Win32
// codes stored there. A failing call goes through FailWithErrno, which reads errno, maps it with
// the switch and, for ENOENT with a path, looks at the parent folder before storing the result.
thread_local DWORD lastError = ERROR_SUCCESS;

// Win32 tells a missing file (2) from a missing folder on its way (3).
bool ParentFolderExists(const char* path)
{
    std::string parent(path);
    size_t slash = parent.find_last_of('/');
    // A bare name lies in the current folder, so there is no parent to look up.
    if (slash == std::string::npos)
        return true;
    // "dir/a" becomes "dir", while "/a" keeps its one slash, since an empty path would make stat
    // fail.
    parent.erase(slash == 0 ? 1 : slash);
    struct stat info;
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

DWORD WINAPI GetLastError(void) { return lastError; }

void WINAPI SetLastError(DWORD error) { lastError = error; }

namespace platform {

DWORD Win32ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL FailWithErrno(const char* path)
{
    int error = errno;
    DWORD code = Win32ErrorFromErrno(error);
    // Without a path, ENOENT stays ERROR_FILE_NOT_FOUND.
    if (error == ENOENT && path && !ParentFolderExists(path))
        code = ERROR_PATH_NOT_FOUND;
    SetLastError(code);
    return FALSE;
}

} // namespace platform
